// A main for the fuzz targets without libFuzzer: every input named on the command line (a
// file, or every file of a folder) goes once through the target, the empty input first. The
// test build runs each target over the seeds it writes, so the targets' code keeps building
// and running with the project's own compiler.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// libFuzzer's own mutation, which a target's mutator may call; here nothing mutates.
extern "C" size_t LLVMFuzzerMutate(uint8_t *, size_t size, size_t)
{
    return size;
}

namespace {

int einmal(const QByteArray &b)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()),
                                  size_t(b.size()));
}

} // namespace

int main(int argc, char **argv)
{
    // Paths are taken before the target's set-up, which may change the current folder.
    QStringList eingaben;
    for (int i = 1; i < argc; ++i)
        eingaben << QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath();
    // With QD_FUZZ_SEEDS the target writes its seeds and ends here.
    LLVMFuzzerInitialize(&argc, &argv);
    einmal(QByteArray());
    int anzahl = 1;
    for (const QString &e : std::as_const(eingaben)) {
        QStringList dateien{e};
        if (QFileInfo(e).isDir()) {
            dateien.clear();
            for (const QFileInfo &fi : QDir(e).entryInfoList(QDir::Files, QDir::Name))
                dateien << fi.absoluteFilePath();
        }
        for (const QString &d : std::as_const(dateien)) {
            QFile f(d);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(d));
                return 2;
            }
            einmal(f.readAll());
            ++anzahl;
        }
    }
    std::printf("%d inputs run\n", anzahl);
    return 0;
}
