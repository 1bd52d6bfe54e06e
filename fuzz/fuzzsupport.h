#pragma once
// Shared set-up of the fuzz targets: a Qt core application, HOME and the XDG folders in a
// scratch folder, the seed mode and small helpers for the inputs.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qdfuzz {

// Starts Qt and points HOME, the XDG folders and TMPDIR at a scratch folder (once); with gui
// a QGuiApplication on the offscreen platform, for targets that paint.
void startEnvironment(int *argc, char ***argv, bool gui = false);
// The scratch folder, ending in "/".
QString scratch();

// The folder named by QD_FUZZ_SEEDS, or empty when the target is to fuzz.
QString seedFolder();
// Writes one seed file into the seed folder.
void writeSeed(const QString &folder, const QString &name, const QByteArray &bytes);

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// Removes every file of a folder (not the folder itself).
void clearFolder(const QString &path);

// Reads the input front to back; past its end every value is 0.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    QByteArray bytes(size_t n);
    QByteArray rest();
    size_t left() const { return size_ - pos_; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

void putU16(QByteArray &out, uint16_t v);
void putU32(QByteArray &out, uint32_t v);

// One entry of a zip archive: its name, the bytes read, whether it was read to its end.
struct ZipEintrag
{
    QString name;
    QByteArray daten;
    bool ganz = false;
};
// The entries of an archive in memory that open; none when the archive does not open.
QList<ZipEintrag> zipEintraege(const QByteArray &archiv);

} // namespace qdfuzz
