// Fuzz target of the text reader's line rule and the codec's field split of delimited lines.
//
// Input: separator, qualifier (0 none), flags (1 runs of separators count as one), then the
// line as Windows-1252 bytes.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"
#include "logleser_fuzz.h"

#include "base/qvstring.h"
#include "qso/LogbuchQd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using qdfuzz::Reader;

namespace {

void writeSeeds(const QString &folder)
{
    const QByteArray seeds[] = {
        QByteArray(";\"\x01", 3) + "DL1ABC;;;02.03.2024;\"Hans; Peter\";\"a \"\"b\"\" c\";",
        QByteArray(",\0\0", 3) + "a,b,,c," + QByteArray(300, 'x'),
        QByteArray("\t'\0", 3) + "'x\ty'\t'unclosed",
        QByteArray(";\"\x01", 3) + "\"\";;\"\";\"",
    };
    int i = 0;
    for (const QByteArray &s : seeds)
        qdfuzz::writeSeed(folder, QStringLiteral("seed%1").arg(++i), s);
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
    Reader in(data, size);
    const char trenn = char(in.u8());
    const char qualifier = char(in.u8());
    const bool zusammen = in.u8() & 1;
    const QString line = qvShortToString(in.rest());
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
        return 0;

    uint8_t widths[qdimport::kSpaltenMax] = {};
    qdimport::TextRest rest;
    const QByteArray satz = qdimport::textSatz(line, trenn, qualifier, zusammen, widths, &rest);
    if (satz.isEmpty() || satz.size() > qdqso::kLBGroesse ||
        uint8_t(satz.at(0)) != std::min<qsizetype>(satz.size() - 1, 255))
        qdfuzz::failLine("stored line without its length byte", satz);
    // the codec reads the whole stored line back
    auto rec = std::make_unique<TLogbuchQd>();
    std::memcpy(rec->LB, satz.constData(), size_t(satz.size()));
    rec->LBLaenge = int32_t(satz.size());
    if (qdqso::textZeile(*rec) != satz.mid(1))
        qdfuzz::failLine("stored line reads back otherwise", satz);

    if (trenn == 0 || trenn == qualifier)
        return 0;
    const QChar t{uint8_t(trenn)}, q{uint8_t(qualifier)};
    const QString stored = qvShortToString(satz.mid(1));
    const QStringList fields = qdqso::teileZeile(stored, t, q);
    if (fields.isEmpty())
        std::abort();
    // without a qualifier the split is the plain one, and after joining runs no field between
    // two separators is empty
    if (qualifier == 0) {
        if (fields != stored.split(t))
            std::abort();
        if (zusammen && satz.size() < qdqso::kLBGroesse)
            for (qsizetype i = 1; i + 1 < fields.size(); ++i)
                if (fields[i].isEmpty())
                    qdfuzz::failLine("a run of separators was kept", satz);
    }
    // fields that hold neither separator nor qualifier, written back with separators, give
    // the same fields
    bool plain = true;
    for (const QString &f : fields)
        plain = plain && !f.contains(t) && !f.contains(q);
    if (plain && qdqso::teileZeile(fields.join(t), t, q) != fields)
        std::abort();
    return 0;
}
