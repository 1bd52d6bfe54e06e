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

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv);
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        qdfuzz::writeContestSeeds(seeds, kSeeds, int(std::size(kSeeds)));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qdfuzz::fuzzContestLog(data, size, 1);
    return 0;
}
