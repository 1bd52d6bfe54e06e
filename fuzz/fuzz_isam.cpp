// Fuzz target of the ISAM reader: one input holds a table's data file, index file and dialog
// file (journal) and the driver's layout; the table is opened through the table driver, every
// key is walked both ways, the slots are read, and the index is rebuilt.
//
// Input: flags (1 variable records, 2 save mode, 4 key 2 with duplicates, 8 net mode,
// 16 dialog file present, 32 key 1 with duplicates), number of keys (mod 3), slot length
// (u16), buffer of variable records (u16), key lengths (2 bytes), .DAT length (u32),
// .IX length (u32), then the .DAT, .IX and .DIA bytes.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs made by the engine and ends.
#include "fuzzsupport.h"

#include "isam/IFDEngineStart.h"
#include "isam/IFDriver.h"
#include "isam/IsamEngine.h"
#include "isam/IsamError.h"
#include "isam/IsamFile.h"
#include "isam/IsamIndex.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace qdisam;
using qdfuzz::Reader;

namespace {

enum Flags : uint8_t {
    VarRecords = 1,
    SaveMode = 2,
    Key2Dup = 4,
    NetMode = 8,
    HasDialog = 16,
    Key1Dup = 32,
};

constexpr int MaxSteps = 300;
constexpr int32_t MaxSlotReads = 64;
constexpr int HeaderSize = 16;

struct Layout
{
    uint8_t flags = 0;
    uint16_t keys = 0;
    uint16_t slot = 0;
    uint16_t buffer = 0;
    uint16_t keyLen[2] = {};

    bool has(Flags f) const { return flags & f; }
    uint16_t keyOffset(uint16_t keyNr) const { return keyNr == 2 ? 4 + keyLen[0] : 4; }
};

// Clamps the layout into what the driver accepts: keys inside the slot, 1..50 bytes each.
Layout readLayout(Reader &in)
{
    Layout l;
    l.flags = in.u8();
    l.keys = in.u8() % 3;
    l.slot = std::clamp<uint16_t>(in.u16(), 21, 1024);
    const uint16_t buffer = in.u16();
    l.buffer = l.has(VarRecords) ? std::clamp<uint16_t>(buffer, l.slot + 1, 4096) : l.slot;
    const int room = l.slot - 4;
    l.keyLen[0] = uint16_t(std::clamp(int(in.u8()), 1, std::min(IsamMaxKeyLen, room - 1)));
    l.keyLen[1] =
        uint16_t(std::clamp(int(in.u8()), 1, std::min(IsamMaxKeyLen, room - l.keyLen[0])));
    return l;
}

QByteArray packInput(const Layout &l, const QByteArray &dat, const QByteArray &ix,
                     const QByteArray *dia)
{
    QByteArray out;
    out.append(char(l.flags | (dia ? HasDialog : 0)));
    out.append(char(l.keys));
    qdfuzz::putU16(out, l.slot);
    qdfuzz::putU16(out, l.buffer);
    out.append(char(l.keyLen[0])).append(char(l.keyLen[1]));
    qdfuzz::putU32(out, uint32_t(dat.size()));
    qdfuzz::putU32(out, uint32_t(ix.size()));
    out += dat + ix;
    if (dia)
        out += *dia;
    return out;
}

FuncBuildKey keyBuilder(const Layout &l)
{
    return [l](const void *record, uint16_t keyNr) {
        const auto *r = static_cast<const char *>(record);
        return QByteArray(r + l.keyOffset(keyNr), l.keyLen[keyNr == 2 ? 1 : 0]);
    };
}

// The engine's error stack and stop routine for the whole run.
SpecialDebugStack &errorStack()
{
    static SpecialDebugStack stack;
    return stack;
}

DebugStack *stackVar = nullptr;
int stops = 0;

void startEngine(const Layout &l)
{
    stackVar = &errorStack();
    IFDDebugStack = &stackVar;
    IFDDumpToScreen = false;
    IFDDumpToFile = false;
    errorStack().SetErrorFileName(QFile::encodeName(qdfuzz::scratch() + QStringLiteral("IFD.ERR")));
    isamEnvironment().sleepMs = [](int) {};
    IFDInitIsam(l.has(NetMode) ? 2 : 0, 16, 32);
    // Yes to a rebuild of a defective index and to creating a missing table, no to waiting.
    IFDSetUserRequestProc([](const QByteArray &, IFDUserMsgType question) {
        return question == IUIndexDefect || question == IUFileNotExist;
    });
}

// Stops the engine; a state that outlives the input spoils every later one, so it is a finding.
void stopEngine()
{
    IFDCallActive = false;
    QByteArray name;
    if (IFDIsamInitialized())
        IFDExitIsam(name);
    if (isamStarted())
        IsamExit();
    if (isamStarted() || IFDIsamInitialized()) {
        std::fprintf(stderr, "engine still running after exit (error %d, driver '%s')\n",
                     int(IsamErrorNr), name.constData());
        std::abort();
    }
    if (std::strcmp(IsamDataExtension, "DAT") != 0) {
        std::fprintf(stderr, "data extension left at %s\n", IsamDataExtension);
        std::abort();
    }
    IFDErrorClass = 0;
    isamResetEnvironment();
}

// Runs one driver call; a fatal class arrives as EDBError and is a normal outcome here.
template <typename F> void call(F f)
{
    try {
        f();
    } catch (const EDBError &) {
    }
}

volatile uint32_t sink = 0;

// Reads the whole work record so that a wrong length shows.
void touch(IFDriver &t)
{
    uint32_t sum = 0;
    const uint16_t len = t.WorkLen;
    for (uint16_t i = 0; i < len; ++i)
        sum += t.WorkBuffer[i];
    sink = sink + sum;
}

// QD_FUZZ_TRACE=1 prints what each walk read (for looking at one input).
bool tracing()
{
    static const bool on = qEnvironmentVariableIsSet("QD_FUZZ_TRACE");
    return on;
}

template <typename First, typename Next>
void walk(IFDriver &t, const char *what, First first, Next next)
{
    call(first);
    int n = 0;
    for (; n < MaxSteps && IFDErrorClass == 0; ++n) {
        touch(t);
        call(next);
    }
    if (tracing())
        std::fprintf(stderr, "%s: %d records, then error %d\n", what, n,
                     int(errorStack().GetFirstError()));
}

void walkKeys(IFDriver &t, uint16_t k)
{
    int32_t ref = 0;
    QByteArray key;
    call([&] { t.IFDClearKey(k); });
    for (int i = 0; i < MaxSteps && IFDErrorClass == 0; ++i)
        call([&] { t.IFDNextKey(k, ref, key); });
    call([&] { t.IFDClearKey(k); });
    for (int i = 0; i < MaxSteps && IFDErrorClass == 0; ++i)
        call([&] { t.IFDPrevKey(k, ref, key); });
}

void exercise(IFDriver &t, const Layout &l)
{
    call([&] { t.IFDOpenFile(); });
    if (tracing())
        std::fprintf(stderr, "open: error %d\n", int(errorStack().GetFirstError()));
    if (IFDErrorClass != 0)
        return;
    int32_t slotCount = 0;
    call([&] {
        t.IFDUsedRecs();
        t.IFDFreeRecs();
        slotCount = t.IFDFileLen();
    });
    for (uint16_t k = 1; k <= l.keys; ++k) {
        call([&] { t.IFDUsedKeys(k); });
        walk(
            t, "key forward", [&] { t.IFDFirstRec(k); }, [&] { t.IFDNextRec(k); });
        walk(
            t, "key backward", [&] { t.IFDLastRec(k); }, [&] { t.IFDPrevRec(k); });
        walkKeys(t, k);
        // A search by the key of the first record.
        call([&] { t.IFDFirstRec(k); });
        if (IFDErrorClass == 0) {
            const QByteArray key = t.IFDGetLastUserKey();
            call([&] { t.IFDSearchRec(k, key); });
            call([&] { t.IFDNextDiffRec(k, key); });
            call([&] { t.IFDCountKeys(k, QByteArray(), key, 50); });
        }
    }
    walk(
        t, "slots forward", [&] { t.IFDGetFirstSequRec(); }, [&] { t.IFDGetNextSequRec(); });
    walk(
        t, "slots backward", [&] { t.IFDGetLastSequRec(); }, [&] { t.IFDGetPrevSequRec(); });
    for (int32_t r = 1; r <= std::min(slotCount, MaxSlotReads); ++r) {
        call([&] { t.IFDGetRecByRefNr(r); });
        if (IFDErrorClass == 0)
            touch(t);
    }

    call([&] { t.IFDRebuildIndex(); });
    if (tracing())
        std::fprintf(stderr, "rebuild: error %d\n", int(errorStack().GetFirstError()));
    for (uint16_t k = 1; k <= l.keys; ++k)
        walk(
            t, "key forward", [&] { t.IFDFirstRec(k); }, [&] { t.IFDNextRec(k); });
    call([&] { t.IFDCloseFile(); });
}

void runInput(const Layout &l, const QByteArray &dat, const QByteArray &ix, const QByteArray *dia)
{
    const QString dir = qdfuzz::scratch();
    qdfuzz::clearFolder(dir);
    qdfuzz::writeFile(dir + QStringLiteral("T.DAT"), dat);
    qdfuzz::writeFile(dir + QStringLiteral("T.IX"), ix);
    if (dia)
        qdfuzz::writeFile(dir + QStringLiteral("T.DIA"), *dia);

    startEngine(l);
    if (IFDIsamInitialized()) {
        IFDriverLow *var = new IFDriver;
        auto &t = *static_cast<IFDriver *>(var);
        if (t.Init(&var, "FUZZ", QFile::encodeName(dir + QStringLiteral("T")), l.has(SaveMode),
                   l.has(NetMode), l.has(VarRecords), false, l.slot, l.keys, nullptr, l.buffer,
                   keyBuilder(l), 2)) {
            call([&] {
                for (uint16_t k = 1; k <= l.keys; ++k)
                    t.IFDDefineKey(k, l.keyLen[k - 1], l.has(k == 1 ? Key1Dup : Key2Dup));
                t.IFDSetLockRetries(2, [](const QByteArray &, IFDUserMsgType) { return false; });
            });
            exercise(t, l);
            call([&] { t.Destroy(); });
        }
        delete var;
    }
    stopEngine();
}

// ---- Seeds made by the engine ---------------------------------------------------------------

struct SeedSpec
{
    const char *name;
    Layout layout;
    int count;
    int deleteEvery; // 0: none
    bool journal;    // leave a journal of an interrupted change behind
};

void fillRecord(IFDriver &t, const Layout &l, int i)
{
    std::memset(t.WorkBuffer, 0, l.buffer);
    const QByteArray k1 = QByteArray::number(i).rightJustified(l.keyLen[0], '0', true);
    std::memcpy(t.WorkBuffer + l.keyOffset(1), k1.constData(), size_t(k1.size()));
    if (l.keys == 2) {
        const QByteArray k2 = QByteArray(1, char('A' + i % 7)).leftJustified(l.keyLen[1], ' ');
        std::memcpy(t.WorkBuffer + l.keyOffset(2), k2.constData(), size_t(k2.size()));
    }
    const int len = l.has(VarRecords) ? 24 + (i * 37) % (l.buffer - 24) : l.slot;
    for (int p = 4 + l.keyLen[0] + l.keyLen[1]; p < len; ++p)
        t.WorkBuffer[p] = uint8_t('a' + (i + p) % 26);
    if (l.has(VarRecords))
        t.IFDSetWriteWorkLen(uint16_t(len));
}

// The block's first key page and header go into the journal, then the page changes on disk:
// the files as a stop in the middle of a change leaves them.
QByteArray interruptChange(const QByteArray &name, QByteArray &ix)
{
    FileBlock *b = nullptr;
    if (!IsamOpenFileBlock(b, name, false, false, true, false, false))
        return {};
    PageBuffer *p = nullptr;
    QByteArray dia;
    if (IsamFetchPage(*b, 1, b->header(1).root, p) && isamJournalPage(*b, *p) &&
        isamJournalHeader(*b, 1, b->header(1), JournalNoChain) && isamJournalFlush(*b)) {
        p->count = int16_t(std::max(0, p->count - 1));
        IsamDirtyPage(*p);
        IsamWritePage(*p);
        const QString base = QFile::decodeName(name);
        dia = qdfuzz::readFile(base + QStringLiteral(".DIA"));
        ix = qdfuzz::readFile(base + QStringLiteral(".IX"));
    }
    IsamCloseFileBlock(b);
    return dia;
}

QByteArray makeSeed(const SeedSpec &s)
{
    const Layout &l = s.layout;
    const QString dir = qdfuzz::scratch();
    qdfuzz::clearFolder(dir);
    const QByteArray name = QFile::encodeName(dir + QStringLiteral("T"));
    startEngine(l);
    IFDriverLow *var = new IFDriver;
    auto &t = *static_cast<IFDriver *>(var);
    bool failed = true;
    int error = 0;
    if (t.Init(&var, "SEED", name, l.has(SaveMode), l.has(NetMode), l.has(VarRecords), true, l.slot,
               l.keys, nullptr, l.buffer, keyBuilder(l), 2)) {
        failed = false;
        for (uint16_t k = 1; k <= l.keys; ++k)
            call([&] { t.IFDDefineKey(k, l.keyLen[k - 1], l.has(k == 1 ? Key1Dup : Key2Dup)); });
        for (int i = 1; i <= s.count; ++i) {
            call([&] {
                fillRecord(t, l, i);
                t.IFDAddRec();
            });
            if (IFDErrorClass != 0 && !failed) {
                failed = true;
                error = errorStack().GetFirstError();
            }
        }
        for (int i = s.deleteEvery; s.deleteEvery > 0 && i <= s.count; i += s.deleteEvery) {
            call([&] {
                if (l.keys > 0)
                    t.IFDFindRec(1, QByteArray::number(i).rightJustified(l.keyLen[0], '0', true));
                else
                    t.IFDGetRecByRefNr(i);
                t.IFDDeleteRec(IPNone);
            });
            if (IFDErrorClass != 0 && !failed) {
                failed = true;
                error = errorStack().GetFirstError();
            }
        }
        call([&] { t.Destroy(); });
    }
    delete var;
    QByteArray ix = qdfuzz::readFile(dir + QStringLiteral("T.IX"));
    QByteArray dia;
    if (s.journal)
        dia = interruptChange(name, ix);
    else if (QFile::exists(dir + QStringLiteral("T.DIA")))
        dia = qdfuzz::readFile(dir + QStringLiteral("T.DIA"));
    const QByteArray dat = qdfuzz::readFile(dir + QStringLiteral("T.DAT"));
    const bool withDia = s.journal || QFile::exists(dir + QStringLiteral("T.DIA"));
    stopEngine();
    if (failed || dat.isEmpty() || (s.journal && dia.size() <= 1)) {
        std::fprintf(stderr, "seed %s failed: error %d\n", s.name, error);
        std::exit(1);
    }
    return packInput(l, dat, ix, withDia ? &dia : nullptr);
}

void writeSeeds(const QString &folder)
{
    const SeedSpec seeds[] = {
        {"fixed-one-key", {0, 1, 40, 40, {8, 1}}, 12, 4, false},
        {"fixed-two-keys", {Key2Dup, 2, 60, 60, {10, 6}}, 150, 7, false},
        {"variable-two-keys", {VarRecords | Key2Dup, 2, 40, 400, {8, 4}}, 40, 5, false},
        {"variable-one-key", {VarRecords, 1, 30, 200, {6, 1}}, 8, 3, false},
        {"save-journal", {SaveMode | Key2Dup, 2, 48, 48, {8, 8}}, 30, 6, true},
        {"save-clean", {SaveMode, 1, 32, 32, {5, 1}}, 10, 0, false},
        {"no-keys", {0, 0, 24, 24, {1, 1}}, 5, 2, false},
    };
    for (const SeedSpec &s : seeds)
        qdfuzz::writeSeed(folder, QString::fromLatin1(s.name), makeSeed(s));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv);
    setIsamStopProc([] { ++stops; });
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

// One mutation in three puts a boundary number into a count, link or length field: a header of
// the data or index file, the tail of a slot (chain length and link), or the journal.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::minstd_rand rng(seed);
    if (size < HeaderSize || rng() % 3 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    Reader in(data, size);
    const Layout l = readLayout(in);
    const size_t body = size - HeaderSize;
    const size_t datLen = std::min<size_t>(in.u32(), body);
    const size_t ixLen = std::min<size_t>(in.u32(), body - datLen);
    const size_t diaLen = body - datLen - ixLen;
    size_t at = 0;
    switch (rng() % 4) {
    case 0: // data file header
        at = rng() % 21;
        break;
    case 1: { // a slot's tail
        const size_t slotCount = std::max<size_t>(datLen / l.slot, 1);
        at = (rng() % slotCount) * l.slot + l.slot - (rng() % 2 ? 4 : 6);
        break;
    }
    case 2: // index headers
        at = datLen + rng() % std::max<size_t>(std::min<size_t>(ixLen, 3 * 28 + 8), 1);
        break;
    default: // journal
        at = datLen + ixLen + rng() % std::max<size_t>(diaLen, 1);
        break;
    }
    static const uint32_t values[] = {0,          1,          2,          0xffffffff, 0xfffffffe,
                                      0x7fffffff, 0x80000000, 0x7ffffffe, 0xffff,     0x8000,
                                      0x7fff,     1000,       2000,       62,         63};
    uint32_t v = values[rng() % std::size(values)];
    if (rng() % 4 == 0)
        v = uint32_t(rng() % 512);
    const size_t width = rng() % 3 == 0 ? 2 : 4;
    at += HeaderSize;
    if (at + width > size)
        return LLVMFuzzerMutate(data, size, maxSize);
    for (size_t i = 0; i < width; ++i)
        data[at + i] = uint8_t(v >> (8 * i));
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HeaderSize)
        return 0;
    Reader in(data, size);
    const Layout l = readLayout(in);
    const uint32_t datLen = in.u32();
    const uint32_t ixLen = in.u32();
    const QByteArray dat = in.bytes(datLen);
    const QByteArray ix = in.bytes(ixLen);
    const QByteArray dia = in.rest();
    runInput(l, dat, ix, l.has(HasDialog) ? &dia : nullptr);
    return 0;
}
