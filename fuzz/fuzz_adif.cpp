// Fuzz target of the ADIF reader: both passes over the input as the file's text, then the
// column recognition and pass 2 again (the values must still find their columns).
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include "import/NormiereSpalten.h"

#include <cstdlib>

namespace {

void writeSeeds(const QString &folder)
{
    // The set mixes upper and lower case tags, a type suffix, several records on one line, a
    // declared length of 40 with six characters before the next tag, a length that is no number
    // and a missing one.
    const char *seeds[][2] = {
        {"plain", "<CALL:6>DL1ABC<QSO_DATE:8>20240302<TIME_ON:4>1205<BAND:3>20m<EOR>\n"},
        {"header", "Export\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>Test\n<EOH>\n<call:4>K1AB "
                   "<qso_date:8:d>20240303 <time_on:6>120000 <eor>\n"},
        {"oneline", "<CALL:4>DL1A<EOR><CALL:4>DL2B<COMMENT:5>a;b;c<EOR><CALL:4>DL3C<eor>rest"},
        {"badlength", "<CALL:40>DL1ABC<FREQ:x>14.074<NAME>Hans<EOR><LOCATOR:6>JO62QM<EOR>"},
        {"eohline", "text <EOH><CALLSIGN:6>DL1ABC<QRG:6>14.074<APP_X_Y:3:N>123<EOR>"},
    };
    for (const auto &s : seeds)
        qdfuzz::writeSeed(folder, QString::fromLatin1(s[0]), QByteArray(s[1]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv);
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qdimport::AdifLeser adif(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Built anew for each input, so columns named by an earlier input cannot leak into this one.
    TLLogbuch LL{};
    adif.Spalten(LL);
    const int columns = qdfuzz::namedColumns(LL);
    // Must hold before pass 2, because the widths array below has exactly kSpaltenMax entries.
    if (columns > qdimport::kSpaltenMax)
        std::abort();
    uint8_t widths[qdimport::kSpaltenMax] = {};
    int lines = 0;
    adif.Zeilen(LL, widths, [&](const QByteArray &line, int) {
        qdfuzz::checkLine(line, columns);
        ++lines;
        return true;
    });
    // Only a surplus is a finding; fewer lines than counted records is accepted.
    if (lines > adif.Datensaetze())
        std::abort();
    for (uint8_t w : widths)
        if (w > 30)
            std::abort();
    NormiereSpalten(LL, false);
    // Renaming may change how many columns carry a name, so the second run is checked against a
    // fresh count.
    const int after = qdfuzz::namedColumns(LL);
    int again = 0;
    adif.Zeilen(LL, nullptr, [&](const QByteArray &line, int) {
        qdfuzz::checkLine(line, after);
        ++again;
        return true;
    });
    // Renaming columns must neither drop nor add lines, so both runs have to deliver the same
    // number.
    if (again != lines)
        std::abort();
    return 0;
}
