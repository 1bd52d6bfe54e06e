// Fuzz target of the dBase test and the reading of the field descriptors.
//
// Input: the file's bytes; the first byte's low bit chooses the file name (".dbf" or ".txt").
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include "base/FileSS.h"
#include "import/LogEinlesenFkt.h"
#include "qso/LogbuchQd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Builds a table in memory: a 32-byte head, 32 bytes per field, a carriage return, then the
// records. For dbf(2, 3, 8, 2) the head length is 32 + 96 + 1 = 129, the record length 1 + 24 = 25
// and the whole file 179 bytes. The count goes into the head as given and may contradict the
// number of records written.
QByteArray dbf(int32_t count, uint16_t fields, uint8_t width, int records)
{
    QByteArray d(32, '\0');
    d[0] = 3;
    const uint16_t head = uint16_t(32 + 32 * fields + 1);
    const uint16_t rec = uint16_t(1 + fields * width);
    std::memcpy(d.data() + 4, &count, 4);
    std::memcpy(d.data() + 8, &head, 2);
    std::memcpy(d.data() + 10, &rec, 2);
    for (int i = 0; i < fields; ++i) {
        QByteArray f(32, '\0');
        const QByteArray n = "F" + QByteArray::number(i);
        std::memcpy(f.data(), n.constData(), size_t(n.size()));
        f[11] = 'C';
        f[16] = char(width);
        d += f;
    }
    d += '\r';
    // The leading space marks a dBase record as not deleted; it is the extra 1 in the record
    // length.
    for (int r = 0; r < records; ++r)
        d += ' ' + QByteArray(fields * width, char('A' + r % 26));
    return d;
}

void writeSeeds(const QString &folder)
{
    qdfuzz::writeSeed(folder, QStringLiteral("small"), dbf(2, 3, 8, 2));
    qdfuzz::writeSeed(folder, QStringLiteral("zero"), dbf(0, 2, 10, 3));
    qdfuzz::writeSeed(folder, QStringLiteral("many"), dbf(1, 53, 2, 1));
    // The head announces 32 + 128 + 1 = 161 bytes, but the cut at 100 ends the file four bytes
    // into the third descriptor.
    qdfuzz::writeSeed(folder, QStringLiteral("short"), dbf(5, 4, 4, 1).left(100));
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The copy below reads a full DBFHeader, so shorter inputs are left out.
    if (bytes.size() < qsizetype(sizeof(DBFHeader)))
        return 0;
    DBFHeader head;
    std::memcpy(&head, bytes.constData(), sizeof head);
    // This byte is also the first byte of the header, so the two cannot vary independently; the
    // seeds start with 3, which is odd, and get ".dbf".
    const QString name = qdfuzz::scratch() + ((bytes.at(0) & 1) ? "log.dbf" : "log.txt");
    bool tooMany = false;
    const qdimport::DBFKopfArt art = qdimport::pruefeDBFKopf(head, name, bytes.size(), tooMany);
    if (tooMany && qdimport::dbfDeskriptoren(head) <= qdimport::kSpaltenMax)
        std::abort();
    if (art != qdimport::DBFKopfArt::DBF)
        return 0;
    // What a DBF verdict has to guarantee: the right file ending, a head that fits into the file,
    // a bounded record length and no negative count.
    if (!name.endsWith(QLatin1String(".dbf")) || head.KopfLaenge > bytes.size() ||
        head.SatzLaenge > 64000 || head.Anzahl < 0)
        std::abort();
    // oversized records end in a message box, which a fuzz run cannot show
    if (head.SatzLaenge > qdqso::kLBGroesse)
        return 0;

    qdfuzz::writeFile(name, bytes);
    TLogEinlesenFkt run(false, kEinlesenDatei, nullptr, {}, false);
    run.einlAssi.ImportDatei = name;
    const bool ok = qdimport::LeseDBFKopf(run);
    const int expected = std::min(qdimport::dbfDeskriptoren(head), qdimport::kSpaltenMax);
    // Success and an open input file must go together, in both directions.
    if (ok != bool(run.ifile))
        std::abort();
    if (ok) {
        // Descriptors with an empty name are not counted, so the number may fall below the
        // expected one but not exceed it.
        int named = 0;
        for (const DBFeld &f : run.einlDBBlock)
            named += f.s.bytes().isEmpty() ? 0 : 1;
        if (named > expected)
            std::abort();
        // the descriptors promise whole records after the head
        const qsizetype need = 32 + 32 * qsizetype(qdimport::dbfDeskriptoren(head));
        // Uses the uncapped descriptor count, unlike the limit above, and leaves out the
        // terminator: three fields need 128 bytes.
        if (bytes.size() < need)
            std::abort();
    }
    return 0;
}
