// Fuzz target of the EDI reader: the text's lines through both passes of the contest reader.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include <cstdlib>

namespace {

const char *const kSeeds[] = {
    "[REG1TEST;1]\nPBand=144 "
    "MHz\n[QSORecords;2]\n240302;1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n240302;1210;G4ABC;0;"
    "599;002;579;018;;IO91AB;900;;;;\n[END;Test]\n",
    "PBand=10 GHz\n[QSORecords;1]\n;;;;;;;;;;\n999999;2561;X;9;;;;;;\n",
};

} // namespace

QD_KONTEST_FUZZ_ZIEL(kSeeds, 2)
