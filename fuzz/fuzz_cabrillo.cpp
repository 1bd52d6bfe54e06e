// Fuzz target of the Cabrillo reader: the text's lines through both passes of the contest reader.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include <cstdlib>

namespace {

const char *const kSeeds[] = {
    "START-OF-LOG: 3.0\nCALLSIGN: DK0XX\nQSO: 14025 CW 2024-03-02 1205 DK0XX 599 001/DL OK1XYZ 599 "
    "017\nQSO: 7010 PH 2024-03-02 1210 DK0XX 59 002 G4ABC 57\nQSO: 3510 CW 2024-03-03 0005 DK0XX "
    "599 003 F5ABC\nEND-OF-LOG:\n",
    "QSO: 50 RY 2024-13-45 9999 DK0XX - - - -\nQSO:\nQSO: 1.2G FM 2024-03-02 1205\n",
};

} // namespace

QD_KONTEST_FUZZ_ZIEL(kSeeds, 0)
