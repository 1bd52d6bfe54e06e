// Fuzz target of the CSV, comma-list and ADIF field readers of the string toolkit.
//
// Input: flags (1 text is UTF-8, else Latin-1; 2 fields untrimmed), column (signed byte),
// split point, then the text: its first `split` characters are the value (or the ADIF field
// name, or the list separator), the rest is the row.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"

#include "base/oStrings.h"

#include <cstdio>
#include <cstdlib>

using qdfuzz::Reader;

namespace {

volatile qsizetype sink = 0;

void use(const QString &s)
{
    sink = sink + s.size();
}

void use(double d)
{
    sink = sink + (d > 0 ? 1 : 0);
}

// Numbers that the readers take as numbers but the conversion refuses are normal outcomes.
template <typename F> void convert(F f)
{
    try {
        f();
    } catch (const EConvertError &) {
    }
}

bool plainValue(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return false;
    return true;
}

void fail(const char *what, const QString &row, const QString &value, int column)
{
    std::fprintf(stderr, "%s: column %d, value '%s', row '%s'\n", what, column,
                 value.toUtf8().constData(), row.toUtf8().constData());
    std::abort();
}

void fuzzRow(uint8_t flags, int column, const QString &value, const QString &row)
{
    ToStrings &t = oStrings();
    const bool trim = !(flags & 2);

    bool da = false;
    use(t.FindeWertCSVPrim(column, row, da, trim));
    use(t.FindeWertCSV(column, row, trim));
    use(t.FindeWertCSVFast(column, row));
    convert([&] { use(double(t.GetIntCSV(column, row))); });
    convert([&] { use(t.GetFloatCSV(column, row)); });

    // A plain value set into a row without quotes reads back unchanged.
    QString set = row;
    t.SetzeWertCSV(column, value, set);
    if (column >= 1 && column <= 100 && plainValue(value) && !row.contains(QLatin1Char('"')) &&
        t.FindeWertCSV(column, set, true) != value)
        fail("SetzeWertCSV does not read back", row, value, column);
    use(set);

    use(t.FindeWertComma(column, row));
    QString comma = row;
    t.SetzeWertComma(column, value, comma);
    use(comma);

    QStringList parts;
    t.explode(value, row, &parts);
    use(t.implode(value, parts));
    QStringList lines = parts;
    t.Semikolon2Komma(lines);
    t.Komma2Semikolon(lines);

    use(t.FindeWertADIFs(value, row, QString()));
    use(t.FindeWertADIFs(value, row.toUpper(), row));
    use(t.StrADIFs(value, row, QStringLiteral("N")));

    double r = 0;
    use(t.vals(row, r) ? r : 0.0);
    use(t.vals1000000e(row, r) ? r : 0.0);
    use(t.Str2Double(value));
    use(t.Str2Double1000000(row));
}

QByteArray seed(uint8_t flags, int8_t column, const QByteArray &value, const QByteArray &row)
{
    QByteArray out;
    out.append(char(flags)).append(char(column)).append(char(value.size()));
    return out + value + row;
}

void writeSeeds(const QString &folder)
{
    struct Seed
    {
        const char *name;
        QByteArray bytes;
    };
    const Seed seeds[] = {
        {"csv-plain", seed(0, 3, "DL1ABC", "14.074;FT8;599;Bremen;;1;")},
        {"csv-quoted", seed(0, 2, "X", "\"DL1ABC\";\"  Hans  \";\"14,074\";\"\";\"7\"")},
        {"csv-comma-quoted", seed(2, 4, "Y", "\"OE3XYZ\",\"2024-01-02\",\"12:30\",\"SSB\"")},
        {"csv-numbers", seed(0, 1, "", "1.234,5;-17;99999999999;3 m;")},
        {"csv-utf8", seed(1, 2, "Jörg", "Müller;Jörg; Straße 5 ;")},
        {"comma-list", seed(0, 2, "a b", "one,\"two, three\",  four ,\"say \"\"hi\"\"\",")},
        {"adif-record", seed(0, 1, "CALL",
                             "<CALL:6>DL1ABC <BAND:3>20m <MODE:3>FT8 <QSO_DATE:8:D>20240102 "
                             "<FREQ:6>14.074 <EOR>")},
        {"adif-lower", seed(0, 1, "freq", "<call:4>K1AB<freq:5>7.074<eor>")},
        {"adif-header",
         seed(0, 1, "ADIF_VER", "Export\n<ADIF_VER:5>3.1.4 <EOH>\n<CALL:3>W1A<EOR>")},
        {"numbers", seed(0, 1, ";", "0,000001;12.5;1000000;.5;7,")},
    };
    for (const Seed &s : seeds)
        qdfuzz::writeSeed(folder, QString::fromLatin1(s.name), s.bytes);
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
    const uint8_t flags = in.u8();
    const int column = int8_t(in.u8());
    const uint8_t split = in.u8();
    const QByteArray bytes = in.rest();
    const QString text = (flags & 1) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    fuzzRow(flags, column, text.left(split), text.mid(split));
    return 0;
}
