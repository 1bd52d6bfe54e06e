/*
 * Times the conversion between ANSI bytes and Unicode text in both directions. The input is 4096
 * bytes, each of the 256 byte values 16 times.
 */
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

static void BM_AnsiToUnicode(benchmark::State &state)
{
    QByteArray data(4096, 0);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i & 0xFF);
    for (auto _ : state)
        benchmark::DoNotOptimize(qdplatform::ansiToUnicode(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_AnsiToUnicode);

static void BM_UnicodeToAnsi(benchmark::State &state)
{
    QByteArray data(4096, 0);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i & 0xFF);
    // Starts from decoded bytes, so the text holds only characters that ansiToUnicode yields.
    const QString text = qdplatform::ansiToUnicode(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(qdplatform::unicodeToAnsi(text));
    // Counts UTF-16 units of the input, not its bytes.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UnicodeToAnsi);
