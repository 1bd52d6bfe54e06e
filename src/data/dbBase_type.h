/*
 * Provides the enums with which the table layer and its drivers name storage kinds, conversion,
 * search and write modes, and the database slot of a table. They are unscoped, so their names
 * share one namespace and turn into int without a cast, which lets a slot serve as a number. The
 * slot numbers follow from the order of the entries alone: inserting or moving one shifts those
 * after it.
 */
#pragma once
// Types shared by the table layer and its drivers.
#include <cstdint>

// Storage kind of a table.
enum enumTreiberTyp : uint8_t { eTreiberIsam, eTreiberStr, eTreiberSQLite };

// Conversion of an old ISAM table into SQLite.
enum enumDBKonvertTyp : uint8_t {
    // No conversion is the zero value, so a zero-initialised setting converts nothing.
    eTreiberKonvertNo,
    eTreiberKonvertStd,
    eTreiberKonvertAutokey,
    eTreiberKonvertImmer
};

enum enumDBLimitTyp : uint8_t { eDBLimit1, eDBLimitAll, eDBLimitCache, eDBLimitAllErzwingen };
enum enumDBSearch : uint8_t {
    eDBSearchAlle,
    eDBSearchCheckedAlle,
    eDBSearchGleich,
    eDBSearchCheckedGleich
};
enum enumDBAddTyp : uint8_t { eDBAddStd, eDBAddFast, eDBAddFastChecked };
enum enumDBChangeTyp : uint8_t { eDBChangeStd, eDBChangeFast, eDBChangeFastChecked };
enum enumDBFlushMode : uint8_t { eDBFlushJa, eDBFlushNein };
enum enumDBcopyWie : uint8_t { eDBcopyAdd, eDBcopyAddFastChecked, eDBcopyChange, eDBcopyPrim };
// When a descriptor's correction pass is asked to run.
enum enumDBKorrektur : uint8_t {
    eDBKorrekturStartPrim,
    eDBKorrekturStartImmer,
    eDBKorrekturClose,
    eDBKorrekturUpdate
};

// The database slots of the SQLite tables; each slot is one database file.
enum enumTreiberTabelleGruppe : uint8_t {
    // The first 21 entries are the base slots, 0 to 20. The two external blocks repeat them in the
    // same order, so the offset between a slot and its twin is fixed.
    eTreiberTabUserTemp, // 0
    eTreiberTabUserTempMem,
    eTreiberTabUserDaten,
    eTreiberTabUserDatenDX,
    eTreiberTabUserLogbuch,
    eTreiberTabUserCalls,
    eTreiberTabUserEinstellungen,
    eTreiberTabUserDiplom,
    eTreiberTabUserDiplom2,
    eTreiberTabUserImport,
    eTreiberTabUserStatistik,
    eTreiberTabUserStatistik2,
    eTreiberTabUserContest,
    eTreiberTabUserLabel,
    eTreiberTabDiplom,
    eTreiberTabContest,
    eTreiberTabLabel,
    eTreiberTabUpdate,
    eTreiberTabDaten,
    eTreiberTabFotos,
    eTreiberTabUserFotos,
    // First external block, base slot plus 21: the logbook slot 4 has its twin at 25.
    eTreiberTabUserTempExtern1, // 21
    eTreiberTabUserTempMemExtern1,
    eTreiberTabUserDatenExtern1,
    eTreiberTabUserDatenDXExtern1,
    eTreiberTabUserLogbuchExtern1,
    eTreiberTabUserCallsExtern1,
    eTreiberTabUserEinstellungenExtern1,
    eTreiberTabUserDiplomExtern1,
    eTreiberTabUserDiplom2Extern1,
    eTreiberTabUserImportExtern1,
    eTreiberTabUserStatistikExtern1,
    eTreiberTabUserStatistik2Extern1,
    eTreiberTabUserContestExtern1,
    eTreiberTabUserLabelExtern1,
    eTreiberTabDiplomExtern1,
    eTreiberTabContestExtern1,
    eTreiberTabLabelExtern1,
    eTreiberTabUpdateExtern1,
    eTreiberTabDatenExtern1,
    eTreiberTabFotosExtern1,
    eTreiberTabUserFotosExtern1,
    // Second external block, base slot plus 42: the same logbook slot is found at 46.
    eTreiberTabUserTempExtern2, // 42
    eTreiberTabUserTempMemExtern2,
    eTreiberTabUserDatenExtern2,
    eTreiberTabUserDatenDXExtern2,
    eTreiberTabUserLogbuchExtern2,
    eTreiberTabUserCallsExtern2,
    eTreiberTabUserEinstellungenExtern2,
    eTreiberTabUserDiplomExtern2,
    eTreiberTabUserDiplom2Extern2,
    eTreiberTabUserImportExtern2,
    eTreiberTabUserStatistikExtern2,
    eTreiberTabUserStatistik2Extern2,
    eTreiberTabUserContestExtern2,
    eTreiberTabUserLabelExtern2,
    eTreiberTabDiplomExtern2,
    eTreiberTabContestExtern2,
    eTreiberTabLabelExtern2,
    eTreiberTabUpdateExtern2,
    eTreiberTabDatenExtern2,
    eTreiberTabFotosExtern2,
    eTreiberTabUserFotosExtern2,
    // The slots from here to 70 have no external twins, so the offsets of 21 and 42 do not apply
    // to them.
    eTreiberTabDatenAppCall, // 63
    eTreiberTabDatenAppCallLoc,
    eTreiberTabDatenAppDOK,
    eTreiberTabFirmaPKLNRT,
    eTreiberTabFirmaGBY,
    eTreiberTabFirmaDvo,
    eTreiberTabFirmaTemp,
    eTreiberTabFirmaTempMem,
};
// One more than the last slot, 70. The number is written out and must be changed by hand together
// with the enum.
constexpr int TreiberTabelleGruppeAnzahl = 71;
