#pragma once
// The support centre's database check: the integrity check of one SQLite database file and
// the sweep (VACUUM) of a sound one, through the SQLite C library.
#include "data/dbBase_type.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct ToSetupDirs;

namespace qdsupport {

// How the check of one file ended.
enum class enumDBPruefung : uint8_t {
    Ok,           // the integrity check answered "ok"
    NichtOk,      // damaged: the check found faults or the file is no database
    Fehlt,        // no such file; nothing was created
    NichtGeprueft // the file could not be read (locked, no rights)
};

// The slots of the check, in the order in which they are checked.
inline constexpr std::array<enumTreiberTabelleGruppe, 6> kPruefSlots = {
    eTreiberTabUserLogbuch,       eTreiberTabDaten, eTreiberTabUserDaten,
    eTreiberTabUserEinstellungen, eTreiberTabLabel, eTreiberTabUserLabel};

// The file of a slot: its folder of the folder settings placed below the data folder
// (unless absolute) and its file name; empty without a data folder.
QString PruefDateiPfad(enumTreiberTabelleGruppe slot, const QString &datenDir,
                       const ToSetupDirs &dirs);

class TDBPruefung
{
public:
    // Progress and fault messages of the check and the sweep.
    std::function<void(const QString &)> fortschritt;

    // The integrity check of an existing file; the file is opened without being created and
    // nothing is written to it.
    enumDBPruefung CheckOnly(const QString &datei);
    // VACUUM of the file; false (with a message) when it failed.
    bool Sweep(const QString &datei);

    // Fault lines of one check shown at most.
    static constexpr int32_t kMaxMeldungen = 20;

private:
    void melde(const QString &s) const
    {
        if (fortschritt)
            fortschritt(s);
    }
};

} // namespace qdsupport
