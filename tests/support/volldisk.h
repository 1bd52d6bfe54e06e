#pragma once
// A disk with no byte free for SQLite: while VollePlatte::voll is set, every write of a
// database or its journal fails with SQLITE_FULL, as on a full disk (or with the code set in
// fehler, e.g. SQLITE_IOERR_WRITE for a failing disk). With vollAb the disk fails from that
// write on (writes are counted in schreibzugriffe); with auchSync every sync fails as well
// meanwhile. stelle picks the point at which the disk fails instead: the opening of a journal
// or other new file, every write, every sync, or the writes of the database file itself (the
// commit, the journal already written), or only the sync of the database file itself (the
// journal written and synced, the new pages written); with toeten the process is killed there
// instead. With nurDatei set, only the files whose path holds that text fail (a database and
// its journal). The shim becomes the default VFS for the connections opened while it lives.
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <memory>

namespace qdtest {

class VollePlatte
{
public:
    enum class Stelle { Schreiben, Oeffnen, Sync, Commit, DateiSync };

    VollePlatte()
    {
        unten_ = sqlite3_vfs_find(nullptr);
        vfs_ = *unten_;
        vfs_.zName = "qdtest_voll";
        vfs_.szOsFile = int(sizeof(Datei)) + unten_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &oeffne;
        std::memset(&io_, 0, sizeof io_);
        io_.iVersion = 1;
        io_.xClose = [](sqlite3_file *f) { return echt(f)->pMethods->xClose(echt(f)); };
        io_.xRead = [](sqlite3_file *f, void *p, int n, sqlite3_int64 o) {
            return echt(f)->pMethods->xRead(echt(f), p, n, o);
        };
        io_.xWrite = [](sqlite3_file *f, const void *p, int n, sqlite3_int64 o) {
            VollePlatte &a = *aktiv();
            if (a.vollAb >= 0 && ++a.schreibzugriffe >= a.vollAb)
                a.voll = true;
            const bool faellt =
                a.voll && a.betroffen(f) &&
                (a.stelle == Stelle::Schreiben ||
                 (a.stelle == Stelle::Commit && reinterpret_cast<Datei *>(f)->hauptdatei));
            if (faellt && a.toeten)
                ::raise(SIGKILL);
            return faellt ? a.fehler : echt(f)->pMethods->xWrite(echt(f), p, n, o);
        };
        io_.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
            return echt(f)->pMethods->xTruncate(echt(f), n);
        };
        io_.xSync = [](sqlite3_file *f, int fl) {
            const VollePlatte &a = *aktiv();
            const bool datei =
                a.stelle == Stelle::DateiSync && reinterpret_cast<Datei *>(f)->hauptdatei;
            return a.voll && a.betroffen(f) && (a.auchSync || a.stelle == Stelle::Sync || datei)
                       ? SQLITE_IOERR_FSYNC
                       : echt(f)->pMethods->xSync(echt(f), fl);
        };
        io_.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) {
            return echt(f)->pMethods->xFileSize(echt(f), n);
        };
        io_.xLock = [](sqlite3_file *f, int l) { return echt(f)->pMethods->xLock(echt(f), l); };
        io_.xUnlock = [](sqlite3_file *f, int l) { return echt(f)->pMethods->xUnlock(echt(f), l); };
        io_.xCheckReservedLock = [](sqlite3_file *f, int *r) {
            return echt(f)->pMethods->xCheckReservedLock(echt(f), r);
        };
        io_.xFileControl = [](sqlite3_file *f, int op, void *a) {
            return echt(f)->pMethods->xFileControl(echt(f), op, a);
        };
        io_.xSectorSize = [](sqlite3_file *f) { return echt(f)->pMethods->xSectorSize(echt(f)); };
        io_.xDeviceCharacteristics = [](sqlite3_file *f) {
            return echt(f)->pMethods->xDeviceCharacteristics(echt(f));
        };
        aktiv() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~VollePlatte()
    {
        sqlite3_vfs_register(unten_, 1);
        sqlite3_vfs_unregister(&vfs_);
        aktiv() = nullptr;
    }
    VollePlatte(const VollePlatte &) = delete;
    VollePlatte &operator=(const VollePlatte &) = delete;

    // The disk fails at the point s with code from the write ab on, counted from now.
    void fuelleAb(Stelle s, int code, long ab)
    {
        stelle = s;
        fehler = code;
        schreibzugriffe = 0;
        vollAb = ab;
    }
    // The disk sound again.
    void leere()
    {
        voll = false;
        vollAb = -1;
    }

    bool voll = false;
    int fehler = SQLITE_FULL;
    long vollAb = -1; // the write (counted from 1) from which on the disk fails; -1: not set
    long schreibzugriffe = 0;
    bool auchSync = false;
    Stelle stelle = Stelle::Schreiben;
    bool toeten = false; // the process dies (SIGKILL) where the write would fail
    const char *nurDatei = nullptr; // only paths holding this text fail; nullptr: every file

private:
    struct Datei
    {
        sqlite3_file basis;
        bool hauptdatei;
        const char *name; // valid until the file is closed
    };
    bool betroffen(sqlite3_file *f) const
    {
        const char *n = reinterpret_cast<Datei *>(f)->name;
        return !nurDatei || (n && std::strstr(n, nurDatei));
    }
    static sqlite3_file *echt(sqlite3_file *f)
    {
        return reinterpret_cast<sqlite3_file *>(reinterpret_cast<Datei *>(f) + 1);
    }
    static VollePlatte *&aktiv()
    {
        static VollePlatte *p = nullptr;
        return p;
    }
    static int oeffne(sqlite3_vfs *v, const char *name, sqlite3_file *f, int flags, int *aus)
    {
        auto *self = static_cast<VollePlatte *>(v->pAppData);
        f->pMethods = nullptr;
        reinterpret_cast<Datei *>(f)->hauptdatei = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        reinterpret_cast<Datei *>(f)->name = name;
        if (self->voll && self->stelle == Stelle::Oeffnen && !(flags & SQLITE_OPEN_MAIN_DB) &&
            self->betroffen(f))
            return SQLITE_CANTOPEN;
        const int rc = self->unten_->xOpen(self->unten_, name, echt(f), flags, aus);
        if (rc == SQLITE_OK && echt(f)->pMethods)
            f->pMethods = &self->io_;
        return rc;
    }

    sqlite3_vfs *unten_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods io_{};
};

// A test fixture Basis whose databases all open on a disk that can fail (platte), sound again
// before Basis tears down.
template <class Basis> class AufVollerPlatte : public Basis
{
protected:
    void SetUp() override
    {
        platte = std::make_unique<VollePlatte>();
        Basis::SetUp();
    }
    void TearDown() override
    {
        platte->voll = false;
        platte->vollAb = -1;
        Basis::TearDown();
        platte.reset();
    }
    std::unique_ptr<VollePlatte> platte;
};

// A cause from the tables as a message puts it in brackets in the middle of a sentence:
// "(der Datenträger ist voll)", "(Lese- oder Schreibfehler des Datenträgers)".
inline QString inKlammern(const char *grund)
{
    QString g = QString::fromUtf8(grund);
    if (g.startsWith(QStringLiteral("Der ")) || g.startsWith(QStringLiteral("Die ")))
        g[0] = g[0].toLower();
    return QLatin1Char('(') + g + QLatin1Char(')');
}

// Whether a box names the cause (or its beginning): in brackets as above, as a sentence, after
// a colon, or in brackets of its own after a full stop; an article never capitalised in
// brackets within a sentence.
inline bool nenntGrund(const QString &box, const char *grund)
{
    const QString g = QString::fromUtf8(grund);
    const QString imSatz = inKlammern(grund).chopped(1);
    if (box.contains(imSatz))
        return true;
    for (qsizetype i = box.indexOf(g); i >= 0; i = box.indexOf(g, i + 1))
        if (i == 0 || box[i - 1] != QLatin1Char('(') ||
            (i >= 3 && box.mid(i - 3, 2) == QStringLiteral(". ")))
            return true;
    return false;
}

// The failure points the failing-disk tests walk: where the disk fails, what a failing write
// answers, and the German cause the one message names.
struct PlattenFall
{
    const char *name;
    VollePlatte::Stelle stelle;
    int code;
    const char *grund;
};

inline const PlattenFall kPlattenFaelle[] = {
    {"Journal oeffnen", VollePlatte::Stelle::Oeffnen, SQLITE_FULL,
     "Die Datenbankdatei kann nicht geöffnet werden"},
    {"Schreiben voll", VollePlatte::Stelle::Schreiben, SQLITE_FULL, "Der Datenträger ist voll"},
    {"Schreiben Fehler", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE,
     "Lese- oder Schreibfehler des Datenträgers"},
    {"Sync", VollePlatte::Stelle::Sync, SQLITE_FULL, "Lese- oder Schreibfehler des Datenträgers"},
    {"Commit voll", VollePlatte::Stelle::Commit, SQLITE_FULL, "Der Datenträger ist voll"},
};

// The engine's own words and names, which no message may show.
inline const char *const kEngineTexte[] = {
    "disk I/O error", "database or disk is full", "SQLITE", "unable to open", "journal", "VEMP"};

} // namespace qdtest
