// Fuzz target of the STF reader: the text's lines through both passes of the contest reader.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include <cstdlib>

namespace {

const char *const kSeeds[] = {
    "STF1\nQSOORDER CALL DATE TIME BAND MODE RRST SRST SENT RCVD\nQSOLIST\nOK1XYZ 20240302 1205 "
    "20M CW 579 599 001 017/X\nG4ABC 20240303 0005 40M SSB 59 57 002 -\nENDQSOLIST\n",
    "QSOLIST\nDL1ABC 20240302\nQSOORDER CALL\nQSOLIST\nA B C D E F G H I J K\n",
};

} // namespace

QD_KONTEST_FUZZ_ZIEL(kSeeds, 1)
