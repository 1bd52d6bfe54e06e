/*
 * Implements the engine and driver interfaces of the table layer over records kept in a map. The
 * engine object registers itself, creates and owns one driver per table, and holds the status that
 * all its drivers write. A driver must first go through InitEMS, which loads the data file; from
 * then on reads are served from memory, and each add, change or delete rewrites the whole file. No
 * index is stored: every key operation sorts the records by freshly built keys, finds its place
 * there and, for record reads, copies the hit into the caller's work buffer and remembers its
 * number in cur.
 */
#pragma once
// An in-memory stand-in for the ISAM engine, for the table layer's tests only. A table's
// records live in a plain file "<name>.DAT" (records of IDDatSLen bytes one after the other,
// numbered from 1); "<name>.IX" is created empty beside it. Keys come from the table's key
// procedure; every call sets the status word as the engine does.
#include "isam/dbIsam.h"
#include "isam/IsamStatus.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace qdtest {

class IsamDouble;

// One table. Its state is the record map plus cur; results go to the caller through the work
// buffer and the engine's status, so a caller must read the status before the next call on any
// driver overwrites it.
class IsamDoubleDriver : public qddata::IsamDriverInterface
{
public:
    explicit IsamDoubleDriver(IsamDouble &e) : eng(e) {}

    bool InitEMS(const qddata::IsamDriverParams &p) override;
    uint8_t *IFDGetWorkBufferAddress() override { return p.IDWorkBuffer; }
    void IFDDefineKey(int keyNr, int len, bool dup) override;
    void IFDSetReXUserProc(qddata::IFDReXUserProc proc) override;
    void IFDSetAutoKey(int, uint8_t *autoKey) override;
    void IFDSetFlushAfterWrite_(bool on) override;
    bool IFDGetFlushAfterWrite_() override { return flush; }
    void IFDFirstRec(int keyNr) override { stelle(sortiert(keyNr), 0, true); }
    void IFDLastRec(int keyNr) override;
    void IFDNextRec(int keyNr) override { schritt(keyNr, +1); }
    void IFDPrevRec(int keyNr) override { schritt(keyNr, -1); }
    void IFDFindRec(int keyNr, const QByteArray &key) override { finde(keyNr, key, true); }
    void IFDSearchRec(int keyNr, const QByteArray &key) override { finde(keyNr, key, false); }
    void IFDAddRec() override;
    void IFDChangeRec() override;
    void IFDSetWriteWorkLen(int) override { ok(); }
    void IFDDeleteRec(qddata::IFDPositions pos) override;
    void IFDClearWorkBuffer() override;
    void IFDDeleteFile() override;
    int32_t IFDUsedRecs() override;
    // Every record has exactly one entry under each key number, so the key count equals the record
    // count.
    int32_t IFDUsedKeys(int) override { return IFDUsedRecs(); }
    int32_t IFDGetWorkRefNr() override { return cur; }
    void IFDGetRecByRefNr(int32_t ref) override;
    void IFDNextKey(int keyNr, int32_t &ref, QByteArray &key) override;
    void IFDPrevKey(int keyNr, int32_t &ref, QByteArray &key) override;
    void IFDFindKeyandRef(int keyNr, int32_t &ref, QByteArray &key, int) override;
    QByteArray IFDBuildKeyWithNumber(int keyNr) override;
    void IFDLockFileBlock() override;
    void IFDReadLockFileBlock() override;
    void IFDUnLockFileBlock() override;
    int biSearchKey(int keyNr, int32_t &ref, QByteArray &key) override;
    int biNextKey(int keyNr, int32_t &ref, QByteArray &key) override;

    // The driver writes through the IDWorkBuffer pointer in here but never frees it, so the buffer
    // must outlive the driver's use.
    qddata::IsamDriverParams p;
    std::map<int32_t, QByteArray> recs;
    // Number of the current record, 0 before the first read or add. A failed read leaves it alone,
    // and a delete does too, so it can name a record that no longer exists.
    int32_t cur = 0;
    int32_t naechsteNr = 1;
    // Where IFDAddRec puts the new record's number; null means that numbers are not written into
    // records.
    uint8_t *autoFeld = nullptr;
    bool flush = false;
    bool rebuildProc = false;
    int definierteKeys = 0;
    int locks = 0; // exclusive or shared locks held
    int lockCalls = 0;
    int biPos = -1; // position of the key walk
    int biKey = 0;

private:
    using Eintrag = std::pair<QByteArray, int32_t>;
    std::vector<Eintrag> sortiert(int keyNr) const;
    void stelle(const std::vector<Eintrag> &s, int i, bool lesen);
    void schritt(int keyNr, int d);
    void finde(int keyNr, const QByteArray &key, bool gleich);
    void lade(int32_t ref);
    void speichere();
    void ok();
    void fehler(int32_t code);
    IsamDouble &eng;
};

// The engine side: owner of the drivers, holder of the shared status, and the place where tests
// preset failures and read back what was called.
class IsamDouble : public qddata::IsamEngineInterface
{
public:
    // The constructor keeps the engine it replaces and the destructor puts it back, so nested
    // doubles must be destroyed in reverse order of creation.
    IsamDouble() { alt = qddata::setIsamEngine(this); }
    ~IsamDouble() override { qddata::setIsamEngine(alt); }

    void IFDInitIsam(int mode, int pageBuffers, int openFiles) override
    {
        initArgs = {mode, pageBuffers, openFiles};
        status = initFehler;
        // Too few files overrides a preset initFehler: 6 is refused, 7 passes if initFehler is 0.
        if (openFiles <= 6)
            status = qdisam::ErrTooFewBuffersAsked;
        initialisiert = status == 0;
    }
    bool IFDExitIsam(QByteArray &name) override
    {
        name.clear();
        // The first driver that is in use or still has a name blocks the exit and is reported. A
        // driver that was only created, without InitEMS and with useCount 0, does not block it.
        for (auto &d : drivers)
            if (d->useCount > 0 || !d->p.IDDriverName.isEmpty()) {
                name = d->p.IDDriverName;
                status = qdisam::ErrFlushReopenRefused;
                return false;
            }
        initialisiert = false;
        status = 0;
        return true;
    }
    bool IFDIsamInitialized() const override { return initialisiert; }
    void setErrorFileName(const QString &n) override { fehlerDateien << n; }
    void IFDSetUserRequestProc(qddata::IFDUserRequestProc proc) override
    {
        anfrage = std::move(proc);
    }
    int32_t IFDStatus() const override { return status; }
    void setIFDStatus(int32_t s) override { status = s; }
    int32_t IFDbiStatus() const override { return biStatus; }
    // Compares only the first 40 bytes, ignoring case, and skips drivers without a name. A hit
    // leaves the status as it was; only a miss sets it.
    qddata::IsamDriverInterface *IFDGetDriverByName(const QByteArray &name) override
    {
        for (auto &d : drivers)
            if (!d->p.IDDriverName.isEmpty() &&
                QString::fromLatin1(d->p.IDDriverName.left(40))
                        .compare(QString::fromLatin1(name.left(40)), Qt::CaseInsensitive) == 0)
                return d.get();
        status = qdisam::ErrNoDriverOfName;
        return nullptr;
    }
    // The engine keeps ownership. The returned pointer stays valid when further drivers are added,
    // because the vector moves only the unique_ptrs, and ends with freeDriver.
    qddata::IsamDriverInterface *newDriver() override
    {
        drivers.push_back(std::make_unique<IsamDoubleDriver>(*this));
        return drivers.back().get();
    }
    void freeDriver(qddata::IsamDriverInterface *drv) override
    {
        ++freigegeben;
        drivers.erase(std::remove_if(drivers.begin(), drivers.end(),
                                     [drv](const auto &d) { return d.get() == drv; }),
                      drivers.end());
    }
    IsamDoubleDriver *driver(const QByteArray &name)
    {
        for (auto &d : drivers)
            if (d->p.IDDriverName == name)
                return d.get();
        return nullptr;
    }

    // Writes a table file in the double's format.
    static void schreibeTabelle(const QString &pfadOhneEndung, const std::vector<QByteArray> &recs)
    {
        QFile f(pfadOhneEndung + QStringLiteral(".DAT"));
        f.open(QIODevice::WriteOnly);
        for (const QByteArray &r : recs)
            f.write(r);
    }

    std::vector<std::unique_ptr<IsamDoubleDriver>> drivers;
    IsamEngineInterface *alt = nullptr;
    int32_t status = 0;
    // Set only by biSearchKey and biNextKey, separately from status, so a key walk does not
    // disturb the result of the last record call.
    int32_t biStatus = 0;
    int32_t initFehler = 0;
    bool initialisiert = false;
    std::vector<int> initArgs;
    QStringList fehlerDateien;
    qddata::IFDUserRequestProc anfrage;
    int freigegeben = 0;
    bool initEMSFehler = false; // the next InitEMS fails
    int leseFehlerNach = -1;    // IFDNextRec fails after this many records read on
    int gelesen = 0;
    QStringList aufrufe; // calls in order, "first", "next", ...
};

inline void IsamDoubleDriver::ok()
{
    eng.status = 0;
}

inline void IsamDoubleDriver::fehler(int32_t code)
{
    eng.status = code;
}

inline bool IsamDoubleDriver::InitEMS(const qddata::IsamDriverParams &params)
{
    p = params;
    // A one-time failure: the flag is reset at once so that a retry succeeds. Clearing the name
    // keeps this driver from being found by name.
    if (eng.initEMSFehler) {
        eng.initEMSFehler = false;
        p.IDDriverName.clear();
        fehler(qdisam::ErrDriveNotReady);
        return false;
    }
    const QString dat = QFile::decodeName(p.IDFileName) + QStringLiteral(".DAT");
    QFile f(dat);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray alles = f.readAll();
        int32_t nr = 1;
        // Only whole records count: with IDDatSLen 100, a file of 250 bytes gives records 1 and 2,
        // and the last 50 bytes are ignored. IDDatSLen must be above 0 or the loop never advances.
        for (int pos = 0; pos + p.IDDatSLen <= alles.size(); pos += p.IDDatSLen)
            recs[nr++] = alles.mid(pos, p.IDDatSLen);
        naechsteNr = nr;
    } else if (p.IDCreateOnFail) {
        speichere();
    }
    QFile ix(QFile::decodeName(p.IDFileName) + QStringLiteral(".IX"));
    if (!ix.exists() && ix.open(QIODevice::WriteOnly))
        ix.close();
    ok();
    return true;
}

// Writes the records in number order but not their numbers. After record 2 of 3 is deleted, the
// file holds 1 and 3, and the next InitEMS numbers them 1 and 2.
inline void IsamDoubleDriver::speichere()
{
    QFile f(QFile::decodeName(p.IDFileName) + QStringLiteral(".DAT"));
    if (f.open(QIODevice::WriteOnly))
        for (auto &[nr, r] : recs)
            f.write(r);
}

// Only counts the definitions; the duplicate flag is not kept, so equal keys are accepted under
// every key number.
inline void IsamDoubleDriver::IFDDefineKey(int, int, bool)
{
    ++definierteKeys;
    ok();
}

inline void IsamDoubleDriver::IFDSetReXUserProc(qddata::IFDReXUserProc proc)
{
    rebuildProc = bool(proc);
    ok();
}

inline void IsamDoubleDriver::IFDSetAutoKey(int, uint8_t *autoKey)
{
    autoFeld = autoKey;
    ok();
}

inline void IsamDoubleDriver::IFDSetFlushAfterWrite_(bool on)
{
    flush = on;
    ok();
}

// Builds the key order anew on each call, so there is no index to update after a change. Pairs
// compare by key bytes, then by record number: records 1, 2, 3 with keys B, A, A give (A,2),
// (A,3), (B,1).
inline std::vector<IsamDoubleDriver::Eintrag> IsamDoubleDriver::sortiert(int keyNr) const
{
    std::vector<Eintrag> s;
    for (auto &[nr, r] : recs)
        s.emplace_back(p.IDProcKeyBuild(reinterpret_cast<const uint8_t *>(r.constData()), keyNr),
                       nr);
    std::sort(s.begin(), s.end());
    return s;
}

// The number must exist in recs, since operator[] would otherwise insert an empty record. Clearing
// the buffer first keeps bytes of the previous record from showing behind a shorter one.
inline void IsamDoubleDriver::lade(int32_t ref)
{
    cur = ref;
    const QByteArray &r = recs[ref];
    std::memset(p.IDWorkBuffer, 0, p.IDBufferSize);
    std::memcpy(p.IDWorkBuffer, r.constData(), size_t(std::min<int>(r.size(), p.IDBufferSize)));
}

inline void IsamDoubleDriver::stelle(const std::vector<Eintrag> &s, int i, bool lesen)
{
    eng.aufrufe << QStringLiteral("lies");
    // Covers an empty table and steps past either end. cur and the work buffer stay untouched, so
    // after a failed step beyond the last record, a step back leads to the last but one.
    if (i < 0 || i >= int(s.size())) {
        fehler(qdisam::ErrKeyNotFound);
        return;
    }
    if (lesen)
        lade(s[i].second);
    ok();
}

inline void IsamDoubleDriver::IFDLastRec(int keyNr)
{
    const auto s = sortiert(keyNr);
    stelle(s, int(s.size()) - 1, true);
}

inline void IsamDoubleDriver::schritt(int keyNr, int d)
{
    // Steps in both directions count, and only while leseFehlerNach is not negative. With 3, two
    // steps pass and the third and all later ones fail until the test resets the fields.
    if (eng.leseFehlerNach >= 0 && ++eng.gelesen >= eng.leseFehlerNach) {
        fehler(qdisam::ErrAddRecRolledBack);
        return;
    }
    const auto s = sortiert(keyNr);
    // The place is looked up again by record number, so it stays right when a change has moved the
    // record's key. If the current record was deleted, nothing matches and the step fails.
    for (int i = 0; i < int(s.size()); ++i)
        if (s[i].second == cur) {
            stelle(s, i + d, true);
            return;
        }
    fehler(qdisam::ErrKeyNotFound);
}

inline void IsamDoubleDriver::finde(int keyNr, const QByteArray &key, bool gleich)
{
    const auto s = sortiert(keyNr);
    // The first hit wins, which among equal keys is the lowest record number. With keys A and C, a
    // search for B fails if gleich is set and otherwise lands on C.
    for (int i = 0; i < int(s.size()); ++i)
        if (gleich ? s[i].first == key : s[i].first >= key) {
            stelle(s, i, true);
            return;
        }
    fehler(qdisam::ErrKeyAndRefNotFound);
}

inline void IsamDoubleDriver::IFDAddRec()
{
    const int32_t nr = naechsteNr++;
    // The number must be written before the buffer is copied: autoFeld usually points into the
    // work buffer, and the stored record would otherwise lack its own number.
    if (autoFeld)
        std::memcpy(autoFeld, &nr, 4);
    recs[nr] = QByteArray(reinterpret_cast<const char *>(p.IDWorkBuffer), p.IDDatSLen);
    cur = nr;
    speichere();
    ok();
}

inline void IsamDoubleDriver::IFDChangeRec()
{
    if (!recs.count(cur)) {
        fehler(qdisam::ErrDuplicateKey);
        return;
    }
    recs[cur] = QByteArray(reinterpret_cast<const char *>(p.IDWorkBuffer), p.IDDatSLen);
    speichere();
    ok();
}

inline void IsamDoubleDriver::IFDDeleteRec(qddata::IFDPositions)
{
    if (!recs.erase(cur)) {
        fehler(qdisam::ErrDuplicateKey);
        return;
    }
    speichere();
    ok();
}

inline void IsamDoubleDriver::IFDClearWorkBuffer()
{
    std::memset(p.IDWorkBuffer, 0, p.IDBufferSize);
    ok();
}

// cur and naechsteNr are kept, so records added afterwards continue the old numbering.
inline void IsamDoubleDriver::IFDDeleteFile()
{
    recs.clear();
    QFile::remove(QFile::decodeName(p.IDFileName) + QStringLiteral(".DAT"));
    QFile::remove(QFile::decodeName(p.IDFileName) + QStringLiteral(".IX"));
    ok();
}

// Resets the status to 0, so an earlier error has to be read before counting.
inline int32_t IsamDoubleDriver::IFDUsedRecs()
{
    ok();
    return int32_t(recs.size());
}

inline void IsamDoubleDriver::IFDGetRecByRefNr(int32_t ref)
{
    if (!recs.count(ref)) {
        fehler(qdisam::ErrDuplicateKey);
        return;
    }
    lade(ref);
    ok();
}

// Looks for the first pair greater than (key, ref), which steps through equal keys: from (A,1) in
// (A,1), (A,4), (B,2) it goes to (A,4). The starting pair need not exist, cur does not move, and
// on failure key and ref keep their values.
inline void IsamDoubleDriver::IFDNextKey(int keyNr, int32_t &ref, QByteArray &key)
{
    for (const auto &e : sortiert(keyNr))
        if (e > Eintrag(key, ref)) {
            key = e.first;
            ref = e.second;
            ok();
            return;
        }
    fehler(qdisam::ErrEndOfIndex);
}

inline void IsamDoubleDriver::IFDPrevKey(int keyNr, int32_t &ref, QByteArray &key)
{
    const auto s = sortiert(keyNr);
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (*it < Eintrag(key, ref)) {
            key = it->first;
            ref = it->second;
            ok();
            return;
        }
    fehler(qdisam::ErrBeginningOfIndex);
}

inline void IsamDoubleDriver::IFDFindKeyandRef(int keyNr, int32_t &ref, QByteArray &key, int)
{
    for (const auto &e : sortiert(keyNr))
        if (e == Eintrag(key, ref)) {
            ok();
            return;
        }
    fehler(qdisam::ErrKeyAndRefNotFound);
}

// Builds from the work buffer, not from the stored record, so unsaved edits show in the key.
inline QByteArray IsamDoubleDriver::IFDBuildKeyWithNumber(int keyNr)
{
    ok();
    return p.IDProcKeyBuild(p.IDWorkBuffer, keyNr);
}

// Locks are counted, not enforced. Both kinds raise the same counter, so locks is back at 0 when
// every lock was released, while lockCalls only grows.
inline void IsamDoubleDriver::IFDLockFileBlock()
{
    ++locks;
    ++lockCalls;
    ok();
}

inline void IsamDoubleDriver::IFDReadLockFileBlock()
{
    ++locks;
    ++lockCalls;
    ok();
}

inline void IsamDoubleDriver::IFDUnLockFileBlock()
{
    --locks;
    ok();
}

// Starts a key walk at the first key not below the given one and returns 0, or 1 if there is none;
// in that case biPos keeps its old value.
inline int IsamDoubleDriver::biSearchKey(int keyNr, int32_t &ref, QByteArray &key)
{
    const auto s = sortiert(keyNr);
    for (int i = 0; i < int(s.size()); ++i)
        if (s[i].first >= key) {
            biPos = i;
            key = s[i].first;
            ref = s[i].second;
            eng.biStatus = 0;
            return 0;
        }
    eng.biStatus = qddata::IsamKeinKeyMehr;
    return 1;
}

// Continues from biPos, so it needs a successful biSearchKey with the same key number before it.
// biPos is an index into the newly sorted order: an add or delete during the walk can make it
// repeat or skip an entry.
inline int IsamDoubleDriver::biNextKey(int keyNr, int32_t &ref, QByteArray &key)
{
    const auto s = sortiert(keyNr);
    if (biPos < 0 || biPos + 1 >= int(s.size())) {
        eng.biStatus = qddata::IsamKeinKeyMehr;
        return 1;
    }
    ++biPos;
    key = s[biPos].first;
    ref = s[biPos].second;
    eng.biStatus = 0;
    return 0;
}

} // namespace qdtest
