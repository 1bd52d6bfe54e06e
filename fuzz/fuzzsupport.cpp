/*
 * Gives the fuzz targets a temporary home folder, a Qt application, file helpers and byte
 * decoding. startEnvironment has to run first, because it creates the folder that scratch() reads
 * through home(). Reader takes little-endian values from the front of an input, and putU16 and
 * putU32 write the same byte order, so values written with them read back unchanged. zipEintraege
 * unpacks an archive held in memory.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <zip.h>

namespace qdfuzz {

namespace {

std::unique_ptr<QTemporaryDir> &home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void pointAt(const char *var, const QString &path)
{
    QDir().mkpath(path);
    qputenv(var, QFile::encodeName(path));
}

} // namespace

void startEnvironment(int *argc, char ***argv, bool gui)
{
    // Only the first call has an effect, so it also decides the kind of application: a later call
    // with gui set returns here.
    if (home())
        return;
    home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qdfuzz-XXXXXX"));
    const QString h = home()->path();
    pointAt("HOME", h);
    pointAt("XDG_CONFIG_HOME", h + QStringLiteral("/.config"));
    pointAt("XDG_DATA_HOME", h + QStringLiteral("/.local/share"));
    pointAt("XDG_CACHE_HOME", h + QStringLiteral("/.cache"));
    pointAt("XDG_RUNTIME_DIR", h + QStringLiteral("/run"));
    // Qt expects the runtime folder to be open to its owner alone and warns about wider rights.
    QFile::setPermissions(h + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(h + QStringLiteral("/work"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lives as long as the process: libFuzzer ends it with exit().
    if (gui) {
        // QGuiApplication picks its platform while it is constructed, so the variable must be set
        // before.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication *app = new QGuiApplication(*argc, *argv);
        (void)app;
        return;
    }
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
}

QString scratch()
{
    return home()->path() + QStringLiteral("/work/");
}

QString seedFolder()
{
    return QFile::decodeName(qgetenv("QD_FUZZ_SEEDS"));
}

void writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    writeFile(folder + QLatin1Char('/') + name, bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void clearFolder(const QString &path)
{
    QDir d(path);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        d.remove(name);
}

uint8_t Reader::u8()
{
    return pos_ < size_ ? data_[pos_++] : 0;
}

uint16_t Reader::u16()
{
    // Two statements fix the order, since within one expression either u8() could run first. The
    // bytes 34 12 give 0x1234.
    const uint16_t lo = u8();
    return uint16_t(lo | (u8() << 8));
}

uint32_t Reader::u32()
{
    const uint32_t lo = u16();
    return lo | (uint32_t(u16()) << 16);
}

QByteArray Reader::bytes(size_t n)
{
    // Asking for more than is left gives what is left, possibly nothing, so pos_ never passes
    // size_.
    n = std::min(n, left());
    QByteArray r(reinterpret_cast<const char *>(data_ + pos_), qsizetype(n));
    pos_ += n;
    return r;
}

QByteArray Reader::rest()
{
    return bytes(left());
}

void putU16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void putU32(QByteArray &out, uint32_t v)
{
    putU16(out, uint16_t(v & 0xffff));
    putU16(out, uint16_t(v >> 16));
}

QList<ZipEintrag> zipEintraege(const QByteArray &archiv)
{
    QList<ZipEintrag> r;
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The source only refers to archiv's bytes (the 0 leaves them to the caller), so they must
    // stay valid until zip_close.
    zip_source_t *q =
        zip_source_buffer_create(archiv.constData(), zip_uint64_t(archiv.size()), 0, &fehler);
    zip_t *z = q ? zip_open_from_source(q, ZIP_RDONLY, &fehler) : nullptr;
    if (!z) {
        // A failed open leaves the source with the caller; after a successful one zip_close
        // releases it.
        if (q)
            zip_source_free(q);
        zip_error_fini(&fehler);
        return r;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            continue;
        ZipEintrag e;
        e.name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        e.daten = QByteArray("");
        char puffer[8192];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, puffer, sizeof puffer)) > 0)
            e.daten.append(puffer, qsizetype(n));
        // The loop ends with 0 at the end of the entry and with a negative value on a read error;
        // the bytes read until then are kept.
        e.ganz = n == 0;
        zip_fclose(f);
        r << e;
    }
    zip_close(z);
    zip_error_fini(&fehler);
    return r;
}

} // namespace qdfuzz
