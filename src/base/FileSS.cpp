/*
 * Gives one file name four ways of access, fixed by the constructor's type: text by lines, blocks
 * by records, a list of lines held in memory and a raw stream. open() builds either the QFile or
 * the line list, isopen tells that one of them is there, and close() or the destructor takes it
 * down again. Changes to a list reach the disk only when it is closed. Deleting and the date calls
 * close the object first and then work on the path. Static helpers convert between a date, its
 * packed 32-bit form and a day number.
 */
#include "base/FileSS.h"

#include "base/DateiOhneLink.h"
#include "base/DateiSuche.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

// A record size of 0 or less becomes 1, because GetBuf divides by it. Nothing is opened yet, so an
// unusable name shows only at open().
TFileSS::TFileSS(const QString &fname_, enumFileTyp filetyp_, bool neuerstellen_, bool readonly_,
                 int32_t recordsize_)
    : fname(fname_), filetyp(filetyp_), readonly(readonly_), neuerstellen(neuerstellen_),
      recordsize(recordsize_ > 0 ? recordsize_ : 1)
{
}

TFileSS::~TFileSS()
{
    close(false);
}

QString TFileSS::pfad() const
{
    return qdbase::findeDatei(fname);
}

void TFileSS::schliesseDatei()
{
    if (datei) {
        datei->close(); // flushes; errors are swallowed
        datei.reset();
    }
    // oeffneText relies on this: it sets the flag only in its writing branches, so a file opened
    // for reading keeps false.
    textSchreiben = false;
}

// Appending takes precedence over neuerstellen. Any handle still held is closed first, which lets
// reset() call this on an open file.
bool TFileSS::oeffneText(bool anhaengen)
{
    schliesseDatei();
    datei = std::make_unique<QFile>(pfad());
    bool ok;
    if (anhaengen) {
        ok = datei->open(QIODevice::WriteOnly | QIODevice::Append);
        textSchreiben = ok;
    } else if (neuerstellen) {
        ok = datei->open(QIODevice::WriteOnly | QIODevice::Truncate);
        textSchreiben = ok;
    } else {
        ok = qdbase::oeffneNurDatei(pfad(), *datei) == qdbase::Lesen::Ok;
    }
    if (!ok)
        datei.reset();
    return ok;
}

// An empty name or a missing file counts as success with an empty list, so a new list can be
// filled and stored on closing. A file that cannot be read returns false instead; open() then
// drops the list, and no later close can overwrite that file with nothing.
bool TFileSS::ladeListe()
{
    ts = std::make_unique<QStringList>();
    listenKodierung = Kodierung::Ansi;
    const QString p = pfad();
    if (fname.isEmpty() || !QFileInfo(p).isFile())
        return true;
    QByteArray daten;
    if (qdbase::leseKleineDatei(p, qdbase::kKleineTextdatei, daten) != qdbase::Lesen::Ok)
        return false;
    QString text;
    // The byte order mark decides the encoding and is cut off before decoding. It is remembered so
    // that schreibeListe stores the list in the same encoding; without a mark the bytes are taken
    // as ANSI.
    if (daten.startsWith("\xEF\xBB\xBF")) {
        listenKodierung = Kodierung::Utf8;
        text = QString::fromUtf8(daten.mid(3));
    } else if (daten.startsWith("\xFF\xFE")) {
        listenKodierung = Kodierung::Utf16LE;
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec(daten.mid(2));
    } else if (daten.startsWith("\xFE\xFF")) {
        listenKodierung = Kodierung::Utf16BE;
        QStringDecoder dec(QStringDecoder::Utf16BE);
        text = dec(daten.mid(2));
    } else {
        text = qdplatform::ansiToUnicode(daten);
    }
    // Lines end at CR LF, LF or CR; a last line break adds no empty line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // CR LF counts as one break, so "a", CR LF, LF, "b" gives the three lines "a", "" and "b".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ts->append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        ts->append(text.mid(start));
    return true;
}

// Each line gets CR LF, the last one too, so a file that used bare LF changes its line ends when
// stored. An empty list leaves an empty file, or just the byte order mark.
bool TFileSS::schreibeListe(const QString &ziel) const
{
    QString text;
    for (const QString &z : *ts) {
        text += z;
        text += QStringLiteral("\r\n");
    }
    QByteArray daten;
    switch (listenKodierung) {
    case Kodierung::Ansi:
        daten = qdplatform::unicodeToAnsi(text);
        break;
    case Kodierung::Utf8:
        daten = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case Kodierung::Utf16LE: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        daten = QByteArray("\xFF\xFE") + QByteArray(enc(text));
        break;
    }
    case Kodierung::Utf16BE: {
        QStringEncoder enc(QStringEncoder::Utf16BE);
        daten = QByteArray("\xFE\xFF") + QByteArray(enc(text));
        break;
    }
    }
    QFile f(qdbase::findeDatei(ziel));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(daten) == daten.size();
    f.close();
    // The error is asked after close() because closing flushes the buffer, and a failure such as a
    // full disk may show only then.
    return ok && f.error() == QFileDevice::NoError;
}

// On an object that is already open this changes nothing, neither mode nor position.
bool TFileSS::open()
{
    if (isopen)
        return true;
    bool ok = false;
    switch (filetyp) {
    case eFileText:
        ok = oeffneText(false);
        break;
    case eFileFile: {
        datei = std::make_unique<QFile>(pfad());
        // what is read must be a file: a pipe or device named here would hold the reader
        if (readonly)
            ok = qdbase::oeffneNurDatei(pfad(), *datei,
                                        QIODevice::ReadOnly | QIODevice::Unbuffered) ==
                 qdbase::Lesen::Ok;
        else if (neuerstellen)
            ok = datei->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered);
        else
            ok = qdbase::oeffneNurDatei(pfad(), *datei,
                                        QIODevice::ReadWrite | QIODevice::Unbuffered) ==
                 qdbase::Lesen::Ok;
        if (!ok)
            datei.reset();
        break;
    }
    case eFileListe:
        ok = ladeListe();
        if (!ok)
            ts.reset();
        listeindex = 0;
        break;
    case eFileStream: {
        const QString p = pfad();
        datei = std::make_unique<QFile>(p);
        if (readonly) {
            ok = qdbase::oeffneNurDatei(p, *datei, QIODevice::ReadOnly | QIODevice::Unbuffered) ==
                 qdbase::Lesen::Ok;
        } else if (neuerstellen) {
            ok = datei->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered);
        } else {
            // An existing file for writing only, without emptying it.
            const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_CLOEXEC);
            // The descriptor is needed because QFile, opened by name with WriteOnly alone, would
            // empty the file. Without O_CREAT a missing file makes the open fail. Reading is not
            // possible in this mode, so GetBuf reports -1.
            ok = fd >= 0 && datei->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                        QFileDevice::AutoCloseHandle);
            // QFile owns the descriptor only once its own open has succeeded; until then it must
            // be closed by hand.
            if (fd >= 0 && !ok)
                ::close(fd);
        }
        if (!ok)
            datei.reset();
        break;
    }
    }
    isopen = ok;
    return ok;
}

// Must come before open(): a file already open keeps its mode, even if that is reading.
bool TFileSS::open_append()
{
    if (filetyp != eFileText)
        return false;
    if (isopen)
        return true;
    isopen = oeffneText(true);
    return isopen;
}

// The argument has no effect. An open list with a name is written back each time, changed or not,
// so opening and closing a list whose file was missing creates that file.
void TFileSS::close(bool)
{
    if (!isopen)
        return;
    if (filetyp == eFileListe) {
        if (ts && !fname.isEmpty())
            schreibeListe(fname);
        ts.reset();
    } else {
        schliesseDatei();
    }
    isopen = false;
}

// For text and block files fname keeps the old name, while a stream goes through renameTo and
// takes the new one. A list is written under the new name and its old file stays as it was.
bool TFileSS::closeAs(const QString &fname_neu)
{
    if (!isopen)
        return false;
    bool ok = false;
    switch (filetyp) {
    case eFileText:
    case eFileFile: {
        schliesseDatei();
        isopen = false;
        const QString alt = pfad();
        const QString ziel = qdbase::findeDatei(fname_neu);
        // QFile::rename does not replace an existing file, so the target is removed first. The
        // canonical paths are compared because the search ignores case: renaming "abc.txt" to
        // "ABC.txt" can find the source itself as the target, and removing it would lose the data.
        if (QFileInfo::exists(ziel) &&
            QFileInfo(ziel).canonicalFilePath() != QFileInfo(alt).canonicalFilePath())
            QFile::remove(ziel);
        QFile::rename(alt, fname_neu);
        ok = QFileInfo(qdbase::findeDatei(fname_neu)).isFile();
        break;
    }
    case eFileListe:
        if (ts && !fname_neu.isEmpty())
            ok = schreibeListe(fname_neu);
        ts.reset();
        isopen = false;
        break;
    case eFileStream:
        schliesseDatei();
        isopen = false;
        ok = renameTo(fname_neu);
        break;
    }
    isopen = false;
    return ok;
}

bool TFileSS::reset()
{
    if (!isopen)
        return false;
    switch (filetyp) {
    case eFileText: {
        const bool alt = neuerstellen;
        // With neuerstellen still set, reopening would empty the text just written. Switching it
        // off for this one call lets the caller write a file, reset it and read it from the start.
        neuerstellen = false;
        const bool ok = oeffneText(false);
        neuerstellen = alt;
        isopen = ok;
        return ok;
    }
    case eFileFile:
        if (readonly)
            return false;
        return datei && datei->seek(0);
    case eFileListe:
        listeindex = 0;
        return false;
    case eFileStream:
        if (datei)
            datei->seek(0);
        return false;
    }
    return false;
}

// Opens on demand with the constructor's flags, so with neuerstellen set the first call empties
// the file. The result is true only if something was read; otherwise nread tells the end (0) from
// a read error (-1).
bool TFileSS::GetBuf(void *buf, uint16_t w, int64_t &nread)
{
    nread = 0;
    if (!isopen && !open())
        return false;
    switch (filetyp) {
    case eFileFile: {
        datei->unsetError();
        // Read-only block files count w and nread in bytes, the others in records. With a record
        // size of 128 and w = 10, the first reads up to 10 bytes, the second up to 1280.
        if (readonly) {
            nread = datei->read(static_cast<char *>(buf), w);
            return nread > 0;
        }
        const qint64 n = datei->read(static_cast<char *>(buf), qint64(w) * recordsize);
        if (n < 0) {
            nread = -1;
            return false;
        }
        // An incomplete record at the end is not counted: 300 bytes at record size 128 give 2.
        nread = n / recordsize;
        return nread > 0;
    }
    case eFileStream: {
        datei->unsetError();
        nread = datei->read(static_cast<char *>(buf), w);
        return nread > 0;
    }
    default:
        return false;
    }
}

bool TFileSS::GetBuf(void *buf, uint16_t w)
{
    int64_t n = 0;
    return GetBuf(buf, w, n);
}

// Succeeds only if the whole amount was written. For block files w counts records, for streams
// bytes.
bool TFileSS::SetBuf(const void *buf, uint16_t w)
{
    if (!isopen && !open())
        return false;
    if (readonly)
        return false;
    switch (filetyp) {
    case eFileFile: {
        const qint64 bytes = qint64(w) * recordsize;
        return datei->write(static_cast<const char *>(buf), bytes) == bytes;
    }
    case eFileStream:
        return datei->write(static_cast<const char *>(buf), w) == w;
    default:
        return false;
    }
}

// The line break is consumed but not returned. The end of the file is no failure: a last line
// without a break is delivered, and a further call gives an empty line and true, so reading loops
// must ask Ende().
bool TFileSS::leseZeile(QByteArray &zeile)
{
    zeile.clear();
    char c;
    while (datei->getChar(&c)) {
        if (c == '\n')
            return true;
        if (c == '\r') {
            char n;
            // Peeking leaves the byte after a lone CR in place, since it already belongs to the
            // next line.
            if (datei->peek(&n, 1) == 1 && n == '\n')
                datei->getChar(&n);
            return true;
        }
        zeile.append(c);
    }
    return datei->error() == QFileDevice::NoError;
}

bool TFileSS::GetLn(QString &s, int32_t lineindex, bool mitutf8)
{
    if (!isopen)
        return false;
    switch (filetyp) {
    case eFileText: {
        if (textSchreiben)
            return false;
        datei->unsetError();
        QByteArray bytes;
        if (!leseZeile(bytes))
            return false;
        s = qdplatform::ansiToUnicode(bytes);
        if (mitutf8) {
            bool hoch = false;
            for (char b : bytes)
                if (static_cast<unsigned char>(b) > 127)
                    hoch = true;
            if (hoch) {
                // Valid UTF-8 comes back byte for byte.
                const QString u = QString::fromUtf8(bytes);
                // Invalid sequences decode to a replacement character and so fail this comparison.
                // The bytes C3 BC come back unchanged and become "ü"; a lone FC does not, and the
                // ANSI reading stays.
                if (u.toUtf8() == bytes)
                    s = u;
            }
        }
        return true;
    }
    case eFileListe: {
        const int32_t i = lineindex == -1 ? listeindex : lineindex;
        if (!ts || i < 0 || i >= ts->size())
            return false;
        s = ts->at(i);
        listeindex = i + 1;
        return true;
    }
    default:
        return false;
    }
}

// A failed read and an empty line look the same here; use the other overload where that matters.
QString TFileSS::GetLn(int32_t lineindex, bool mitutf8)
{
    QString s;
    return GetLn(s, lineindex, mitutf8) ? s : QString();
}

bool TFileSS::SetLn(const QString &s, int32_t lineindex, bool nobreak)
{
    if (!isopen)
        return false;
    switch (filetyp) {
    case eFileText: {
        if (!textSchreiben)
            return false;
        QByteArray bytes = qdplatform::unicodeToAnsi(s);
        if (!nobreak)
            bytes += "\r\n";
        return datei->write(bytes) == bytes.size();
    }
    case eFileListe:
        if (!ts)
            return false;
        // -1 appends, any other index must name an existing line. nobreak has no meaning for a
        // list, as schreibeListe adds the breaks.
        if (lineindex == -1) {
            ts->append(s);
            return true;
        }
        if (lineindex >= 0 && lineindex < ts->size()) {
            (*ts)[lineindex] = s;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Asks the file system, not the open handle, so text still in the write buffer is not counted.
int64_t TFileSS::size() const
{
    const QFileInfo info(pfad());
    if (!info.exists() || info.isDir())
        return 0;
    return info.size();
}

bool TFileSS::Delete()
{
    close(false);
    const QString p = pfad();
    if (!QFileInfo(p).isFile())
        return false;
    return QFile::remove(p);
}

// The same name returns true at once, without closing and without checking that the file exists.
// Otherwise the object is closed afterwards, and fname changes only once the rename has succeeded.
bool TFileSS::renameTo(const QString &fname_neu)
{
    if (fname_neu == fname)
        return true;
    if (fname_neu.isEmpty())
        return false;
    close(false);
    const QString alt = pfad();
    if (!QFileInfo(alt).isFile())
        return false;
    const QString ziel = qdbase::findeDatei(fname_neu);
    if (QFileInfo::exists(ziel) &&
        QFileInfo(ziel).canonicalFilePath() != QFileInfo(alt).canonicalFilePath())
        QFile::remove(ziel);
    if (!QFile::rename(alt, fname_neu))
        return false;
    fname = fname_neu;
    return true;
}

bool TFileSS::seek(int32_t pos)
{
    if (!isopen || pos < 0)
        return false;
    switch (filetyp) {
    case eFileFile:
        // The position uses the same unit as GetBuf: bytes when read-only, else records.
        return datei->seek(readonly ? qint64(pos) : qint64(pos) * recordsize);
    case eFileStream:
        return datei->seek(pos);
    default:
        return false;
    }
}

// A closed object counts as finished, so a reading loop ends. A read-only block file answers false
// throughout; its readers must stop on the result of GetBuf.
bool TFileSS::Ende() const
{
    if (!isopen)
        return true;
    switch (filetyp) {
    case eFileText:
        return textSchreiben || datei->atEnd();
    case eFileFile:
        if (readonly)
            return false;
        return datei->pos() >= datei->size();
    case eFileListe:
        return !ts || listeindex >= ts->size();
    case eFileStream:
        return datei->pos() >= datei->size() - 1;
    }
    return true;
}

bool TFileSS::Exists() const
{
    if (fname.isEmpty())
        return false;
    return QFileInfo(pfad()).isFile();
}

int32_t TFileSS::packeDatum(const QDateTime &dtIn)
{
    if (!dtIn.isValid())
        return -1;
    const QDateTime dt = dtIn.toLocalTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Seven bits hold the year, hence 1980 + 127 = 2107 as the last one.
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    const uint32_t datum =
        (uint32_t(d.year() - 1980) << 9) | (uint32_t(d.month()) << 5) | uint32_t(d.day());
    const uint32_t zeit =
        (uint32_t(t.hour()) << 11) | (uint32_t(t.minute()) << 5) | uint32_t(t.second() / 2);
    // 15 March 2024, 14:30:45 gives 0x586F for the date and 0x73D6 for the time, together
    // 0x586F73D6; the odd second is lost. From 2044 on the top bit is set and the result is
    // negative, so test for -1, not for less than 0.
    return int32_t((datum << 16) | zeit);
}

QDateTime TFileSS::entpackeDatum(int32_t dIn)
{
    const uint32_t d = uint32_t(dIn);
    const uint32_t datum = d >> 16;
    const uint32_t zeit = d & 0xFFFF;
    const QDate tag(int((datum >> 9) & 0x7F) + 1980, int((datum >> 5) & 0x0F), int(datum & 0x1F));
    const QTime uhr(int((zeit >> 11) & 0x1F), int((zeit >> 5) & 0x3F), int(zeit & 0x1F) * 2);
    // Out-of-range fields give an invalid date; 0 is one such value, as its month is 0.
    if (dIn == -1 || !tag.isValid() || !uhr.isValid())
        return QDateTime();
    return QDateTime(tag, uhr, Qt::LocalTime);
}

// Noon on 15 March 2024 gives 45366.5.
double TFileSS::zuTagWert(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    const QDateTime lokal = dt.toLocalTime();
    return double(QDate(1899, 12, 30).daysTo(lokal.date())) +
           double(lokal.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime TFileSS::ausTagWert(double d)
{
    // Rounding down keeps the time of day positive before the base date: -0.25 is day -1 plus
    // 0.75, thus 18:00 on 29 December 1899.
    const qint64 tage = qint64(std::floor(d));
    const qint64 ms = qint64(std::llround((d - double(tage)) * 86400000.0));
    QDateTime dt(QDate(1899, 12, 30).addDays(tage), QTime(0, 0), Qt::LocalTime);
    // Rounding may yield a full 86400000 ms; adding it to midnight carries into the next day,
    // where a QTime built from it would be invalid.
    return dt.addMSecs(ms);
}

// Closing first flushes pending text and stores a list, so the time returned includes that write.
int32_t TFileSS::getFileDate()
{
    close(false);
    // The time is read from the entry: a pipe or device is never opened for it.
    if (!qdbase::istNurDatei(pfad()))
        return -1;
    return packeDatum(QFileInfo(pfad()).lastModified());
}

bool TFileSS::setFileDate(int32_t d)
{
    close(false);
    const QDateTime dt = entpackeDatum(d);
    if (!dt.isValid())
        return false;
    QFile f(pfad());
    // Setting the time needs an open file. Writing is tried if reading is refused; Append and
    // ExistingOnly keep that second attempt from emptying or creating the file.
    if (!f.open(QIODevice::ReadOnly) &&
        !f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    const bool ok = f.setFileTime(dt, QFileDevice::FileModificationTime);
    f.close();
    return ok;
}

double TFileSS::getFileDateDT()
{
    const int32_t d = getFileDate();
    if (d == -1)
        return 0.0;
    return zuTagWert(entpackeDatum(d));
}

// Passing through the packed form cuts to even seconds, and a year outside 1980 to 2107 becomes
// -1, which setFileDate refuses.
bool TFileSS::setFileDateDT(double d)
{
    return setFileDate(packeDatum(ausTagWert(d)));
}
