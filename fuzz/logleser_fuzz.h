#pragma once
// Shared checks of the log-reader fuzz targets: every stored line fits the QSO record and
// has one field per named column.
#include "import/LogLeser.h"
#include "base/qvstring.h"
#include "projects/FelderLogStatTypen.h"

#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace qdfuzz {

inline int namedColumns(const TLLogbuch &LL)
{
    int n = 0;
    for (const DBFeld &f : LL.DBBlock)
        if (!f.s.bytes().isEmpty())
            ++n;
    return n;
}

[[noreturn]] inline void failLine(const char *what, const QByteArray &line)
{
    std::fprintf(stderr, "%s: %s\n", what, line.toHex(' ').constData());
    std::abort();
}

// A stored line of ";"-separated values over the named columns.
inline void checkLine(const QByteArray &line, int columns)
{
    if (line.size() > qdimport::kZeileMax)
        failLine("line longer than the QSO record", line);
    if (line.size() < qdimport::kZeileMax && line.count(';') != columns - 1) {
        std::fprintf(stderr, "%d columns\n", columns);
        failLine("field count differs from the named columns", line);
    }
}

} // namespace qdfuzz

namespace qdfuzz {

// A contest log's text (Windows-1252) through both passes of its reader and the line parser.
inline void fuzzContestLog(const uint8_t *data, size_t size, int art)
{
    const QString text =
        qvShortToString(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    qdimport::KontestLeser reader(lines, art);
    TLLogbuch LL{};
    reader.Spalten(LL);
    const int columns = namedColumns(LL);
    if (columns < 6 || columns > 13 || LL.RufZNr != 1 || LL.DatumNr != 2)
        std::abort();
    int n = 0;
    reader.Zeilen([&](const QByteArray &line, int nr) {
        checkLine(line, columns);
        if (line.startsWith(';') || nr != ++n)
            failLine("row without a call or out of order", line);
        return true;
    });
    if (n > lines.size())
        std::abort();
}

// Seeds of the contest targets.
inline void writeContestSeeds(const QString &folder, const char *const *seeds, int count)
{
    for (int i = 0; i < count; ++i)
        writeSeed(folder, QStringLiteral("seed%1").arg(i + 1), QByteArray(seeds[i]));
}

} // namespace qdfuzz

// The two entry points of a contest-log target: seeds written on request, then each input
// through fuzzContestLog with the reader kind art.
#define QD_KONTEST_FUZZ_ZIEL(seeds, art)                                                          \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                  \
    {                                                                                              \
        qdfuzz::startEnvironment(argc, argv);                                                      \
        const QString ordner = qdfuzz::seedFolder();                                               \
        if (!ordner.isEmpty()) {                                                                   \
            qdfuzz::writeContestSeeds(ordner, seeds, int(std::size(seeds)));                       \
            std::exit(0);                                                                          \
        }                                                                                          \
        return 0;                                                                                  \
    }                                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                       \
    {                                                                                              \
        qdfuzz::fuzzContestLog(data, size, art);                                                   \
        return 0;                                                                                  \
    }
