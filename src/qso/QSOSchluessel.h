#pragma once
// The orders a QSO table is read in, named by what they sort by.
#include <cstdint>

enum enumSchluessel : uint8_t {
    eKAll = 0,
    eKDatum = 1,
    eKCall = 2,
    eKDOK = 3,
    eKDXCC = 4,
    eKWAE = 5,
    eKState = 6,
    eKLoc = 7,
    eKCounty = 8,
    eKCQZ = 9,
    eKCont = 10,
    eKIOTA = 11,
    eKDxccQSLrBCMCDatum = 12,
    eKDxccQSLrMCBCDatum = 13,
    eKSpecial = 14,
    eKLDK = 15,
    eKITU = 16,
    eKLog1 = 17,
    eKLog2 = 18,
    eKLog3 = 19,
    eKLog4 = 20,
    eKLog5 = 21,
    eKLog6 = 22,
    eKLog7 = 23,
    eKLog8 = 24,
    eKLog9 = 25,
    eKLog10 = 26,
    eKDatumESC = 27,
};
