/*
 * Checks TFileSS in its four kinds, text, line list, blocks and stream, on real files in scratch
 * folders. A table first runs ways of opening against a missing, an empty and a filled file; the
 * tests after it go through lines, positions, renaming and dates. The constructor takes the name,
 * the kind, a flag for a new file, a flag for reading only and a record size. The kinds answer the
 * same call differently, above all at the end of the data and on reset(), so what holds for one
 * must not be assumed of another.
 */
#include "base/FileSS.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace filess_test {

namespace {

QByteArray inhalt(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The order is the index into oeffnet and danach, so the values must stay 0, 1 and 2.
enum class Zustand
{
    Fehlt,
    Leer,
    Gefuellt
};

// The byte E4 is an ä in ANSI and no valid UTF-8 in this place, so a recoding on open or close
// would change the file and show.
const QByteArray Gefuellt = QByteArray("abc\r\nd\xE4\r\n");

// What one way of opening does with a missing, an empty and a filled file.
struct Modus
{
    const char *name;
    enumFileTyp typ;
    bool neu;
    bool ro;
    // Chooses open_append() in place of open().
    bool anhaengen;
    bool oeffnet[3];      // open() result: missing, empty, filled
    QByteArray danach[3]; // file content after open and close ("<fehlt>" = no file)
    QByteArray gelesen;   // the first read of the filled file; "-" when reading fails
};

// Reads as the kind demands: a line for text and list, where index -1 means the next one, or up to
// 64 raw bytes, enough for the whole filled file.
QByteArray ersterLesevorgang(TFileSS &f, enumFileTyp typ)
{
    if (typ == eFileText || typ == eFileListe) {
        QString s;
        if (!f.GetLn(s, -1, false))
            return "-";
        return s.toUtf8();
    }
    char buf[64];
    int64_t n = 0;
    if (!f.GetBuf(buf, sizeof buf, n))
        return "-";
    return QByteArray(buf, int(n));
}

TEST(FileSS, ModusMatrix)
{
    // In the rows below, a new file ends up empty whatever stood there, and a list creates a
    // missing file. A dash for the first read has two causes: the object is open for writing only,
    // or the file has just been emptied and holds nothing to read.
    const QByteArray F = "<fehlt>";
    // clang-format off
    const Modus modi[] = {
        {"Text lesen", eFileText, false, false, false, {false, true, true}, {F, "", Gefuellt}, "abc"},
        {"Text neu", eFileText, true, false, false, {true, true, true}, {"", "", ""}, "-"},
        {"Text anhaengen", eFileText, false, false, true, {true, true, true}, {"", "", Gefuellt}, "-"},
        {"Block lesen", eFileFile, false, true, false, {false, true, true}, {F, "", Gefuellt}, Gefuellt},
        {"Block aendern", eFileFile, false, false, false, {false, true, true}, {F, "", Gefuellt}, Gefuellt},
        {"Block neu", eFileFile, true, false, false, {true, true, true}, {"", "", ""}, "-"},
        {"Liste", eFileListe, false, false, false, {true, true, true}, {"", "", Gefuellt}, "abc"},
        {"Strom lesen", eFileStream, false, true, false, {false, true, true}, {F, "", Gefuellt}, Gefuellt},
        {"Strom neu", eFileStream, true, false, false, {true, true, true}, {"", "", ""}, "-"},
        {"Strom schreiben", eFileStream, false, false, false, {false, true, true}, {F, "", Gefuellt}, "-"},
    };
    // clang-format on
    for (const Modus &m : modi) {
        for (int z = 0; z < 3; ++z) {
            SCOPED_TRACE(std::string(m.name) + " Zustand " + std::to_string(z));
            qdtest::ScratchDataFolder d;
            const QString p = d.file(QStringLiteral("datei.dat"));
            if (z == int(Zustand::Leer))
                d.writeFile(QStringLiteral("datei.dat"), QByteArray());
            if (z == int(Zustand::Gefuellt))
                d.writeFile(QStringLiteral("datei.dat"), Gefuellt);
            {
                TFileSS f(p, m.typ, m.neu, m.ro, 1);
                const bool ok = m.anhaengen ? f.open_append() : f.open();
                EXPECT_EQ(ok, m.oeffnet[z]);
                EXPECT_EQ(f.isOpen(), ok);
                if (ok && z == int(Zustand::Gefuellt)) {
                    EXPECT_EQ(ersterLesevorgang(f, m.typ), m.gelesen);
                }
                // Runs after a failed open() too, and must then leave a missing file missing.
                f.close();
                EXPECT_FALSE(f.isOpen());
            }
            EXPECT_EQ(inhalt(p), m.danach[z]);
        }
    }
}

// Text is stored in ANSI with CR LF after a line. The third argument of SetLn holds the line end
// back, so a and b share one line.
TEST(FileSS, TextZeilenInAnsiMitCrLf)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.file(QStringLiteral("t.txt"));
    TFileSS w(p, eFileText, true, false, 1);
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.SetLn(QStringLiteral("Grüße")));
    EXPECT_TRUE(w.SetLn(QStringLiteral("a"), -1, true));
    EXPECT_TRUE(w.SetLn(QStringLiteral("b")));
    // This form of GetLn has no error result; an empty string stands for failure.
    EXPECT_FALSE(w.GetLn(0, false).size()); // not open for reading
    w.close();
    // The literal is split because the letter e is a hex digit and would be read as part of the
    // escape before it.
    EXPECT_EQ(inhalt(p), QByteArray("Gr\xFC\xDF"
                                    "e\r\nab\r\n"));

    d.writeFile(QStringLiteral("u.txt"), QByteArray("eins\ntwo\r\n\xC3\xA4\xC3\xB6\r\n\xE4"));
    TFileSS r(d.file(QStringLiteral("u.txt")), eFileText, false, false, 1);
    EXPECT_FALSE(r.GetLn(0, false).size()); // no automatic opening
    ASSERT_TRUE(r.open());
    EXPECT_FALSE(r.SetLn(QStringLiteral("x"))); // open for reading
    EXPECT_EQ(r.GetLn(-1, false), QStringLiteral("eins"));
    EXPECT_EQ(r.GetLn(-1, false), QStringLiteral("two"));
    EXPECT_EQ(r.GetLn(-1, true), QStringLiteral("äö")); // valid UTF-8 is decoded
    EXPECT_FALSE(r.Ende());
    // The flag asks for UTF-8, but a line that is none falls back to ANSI. The missing line end
    // does not cost the last line.
    EXPECT_EQ(r.GetLn(-1, true), QStringLiteral("ä")); // a lone \xE4 is no UTF-8
    EXPECT_TRUE(r.Ende());
    QString s = QStringLiteral("alt");
    // Since true comes back even here, a loop over a text file has to ask Ende(); the list kind
    // answers false instead.
    EXPECT_TRUE(r.GetLn(s, -1, false)); // at the end: an empty line, no error
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(r.reset());
    EXPECT_EQ(r.GetLn(-1, false), QStringLiteral("eins"));
}

// The loop has no close(): f ends with each pass, and its destructor must have written the line
// before the file is opened again.
TEST(FileSS, AnhaengenAnFehlendeDateiLegtSieAn)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.file(QStringLiteral("neu.txt"));
    for (const char *z : {"1", "2"}) {
        TFileSS f(p, eFileText, false, false, 1);
        ASSERT_TRUE(f.open_append());
        EXPECT_TRUE(f.SetLn(QString::fromLatin1(z)));
    }
    EXPECT_EQ(inhalt(p), QByteArray("1\r\n2\r\n"));
    TFileSS b(p, eFileFile, false, false, 1);
    EXPECT_FALSE(b.open_append()); // text files only
}

// Lines break at CR, LF and CR LF alike, and the file is written back with CR LF throughout.
TEST(FileSS, Liste)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.writeFile(QStringLiteral("l.txt"), QByteArray("a\rb\r\nc\n\xFC"));
    TFileSS f(p, eFileListe, false, false, 1);
    ASSERT_TRUE(f.open());
    QStringList gelesen;
    QString s;
    while (f.GetLn(s, -1, false))
        gelesen << s;
    EXPECT_EQ(gelesen, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                    QStringLiteral("ü")}));
    EXPECT_TRUE(f.Ende());
    EXPECT_EQ(f.GetLn(1, false), QStringLiteral("b"));
    EXPECT_EQ(f.GetLn(-1, false), QStringLiteral("c")); // the index moved on
    EXPECT_FALSE(f.SetLn(QStringLiteral("x"), 4));      // index = number of lines
    // Index 3 replaces the ü, while -1 in the next call adds a line at the end, which makes five.
    EXPECT_TRUE(f.SetLn(QStringLiteral("x"), 3));
    EXPECT_TRUE(f.SetLn(QStringLiteral("y"), -1));
    // The answer is false, yet the position does return to the first line, as the next read shows.
    EXPECT_FALSE(f.reset());
    EXPECT_EQ(f.GetLn(-1, false), QStringLiteral("a"));
    f.close();
    EXPECT_EQ(inhalt(p), QByteArray("a\r\nb\r\nc\r\nx\r\ny\r\n"));

    // A list in UTF-8 with its mark keeps its encoding.
    const QString u = d.writeFile(QStringLiteral("u.txt"), QByteArray("\xEF\xBB\xBF\xC3\xA4\r\n"));
    TFileSS g(u, eFileListe, false, true, 1);
    ASSERT_TRUE(g.open());
    // The mark at the start of the file decides: the line is decoded as UTF-8 although the flag is
    // false.
    EXPECT_EQ(g.GetLn(0, false), QStringLiteral("ä"));
    EXPECT_TRUE(g.closeAs(d.file(QStringLiteral("kopie.txt"))));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("kopie.txt"))), QByteArray("\xEF\xBB\xBF\xC3\xA4\r\n"));
}

TEST(FileSS, BloeckeLesenUndSchreiben)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.file(QStringLiteral("b.bin"));
    {
        TFileSS w(p, eFileFile, true, false, 1);
        EXPECT_TRUE(w.SetBuf("0123456789", 10)); // opens on demand
        // Writing and reading share one position. After seek(2) and two bytes it stands at 4, so a
        // request for 8 bytes gets the 6 that are left and still answers true.
        EXPECT_TRUE(w.seek(2));
        EXPECT_TRUE(w.SetBuf("xy", 2));
        EXPECT_FALSE(w.Ende());
        char b[8];
        int64_t n = 0;
        EXPECT_TRUE(w.GetBuf(b, 8, n));
        EXPECT_EQ(n, 6);
        EXPECT_TRUE(w.Ende());
        EXPECT_TRUE(w.reset());
        EXPECT_FALSE(w.Ende());
    }
    EXPECT_EQ(inhalt(p), QByteArray("01xy456789"));

    TFileSS r(p, eFileFile, false, true, 1);
    char b[4];
    int64_t n = 0;
    EXPECT_FALSE(r.SetBuf("zz", 2)); // read-only object
    EXPECT_TRUE(r.GetBuf(b, 4, n));
    EXPECT_EQ(QByteArray(b, 4), QByteArray("01xy"));
    // Two bytes remain from here: a short read is a success, and only the next call answers false
    // with 0.
    EXPECT_TRUE(r.seek(8));
    EXPECT_TRUE(r.GetBuf(b, 4, n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(r.GetBuf(b, 4, n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(r.Ende()); // callers stop when GetBuf answers false
    EXPECT_FALSE(r.reset());
    EXPECT_EQ(inhalt(p), QByteArray("01xy456789"));

    // With this size, seek and GetBuf count in records: seek(1) goes to byte 5, and a count of 1
    // fills all five bytes of r5 while n is 1. The buffer must hold count times record size.
    TFileSS rec(p, eFileFile, false, false, 5); // records of 5 bytes
    // SetBuf and GetBuf open the file on demand, seek does not.
    ASSERT_TRUE(rec.seek(0) == false);          // not open yet
    char r5[5];
    EXPECT_TRUE(rec.open());
    EXPECT_TRUE(rec.seek(1));
    EXPECT_TRUE(rec.GetBuf(r5, 1, n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(QByteArray(r5, 5), QByteArray("56789"));

    const QString leer = d.writeFile(QStringLiteral("leer.bin"), QByteArray());
    TFileSS l(leer, eFileFile, false, true, 1);
    // The 99 shows that the 0 below is set by the call and not left over.
    n = 99;
    EXPECT_FALSE(l.GetBuf(b, 4, n));
    EXPECT_EQ(n, 0);
}

TEST(FileSS, Strom)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.file(QStringLiteral("s.bin"));
    TFileSS w(p, eFileStream, true, false, 1);
    EXPECT_TRUE(w.SetBuf("abcdef", 6));
    EXPECT_TRUE(w.seek(4));
    EXPECT_FALSE(w.Ende());
    EXPECT_TRUE(w.seek(5)); // one byte before the end counts as the end
    EXPECT_TRUE(w.Ende());
    // False again does not mean that nothing happened: the next read starts at the first byte.
    EXPECT_FALSE(w.reset());
    char b[3];
    int64_t n = 0;
    EXPECT_TRUE(w.GetBuf(b, 3, n));
    EXPECT_EQ(QByteArray(b, 3), QByteArray("abc"));
    EXPECT_FALSE(w.GetLn(0, false).size());
    EXPECT_FALSE(w.SetLn(QStringLiteral("x")));
    w.close();

    // Opening does not cut the file: XY goes over the first two bytes and cdef stays.
    TFileSS nur(p, eFileStream, false, false, 1); // existing file, writing only
    EXPECT_TRUE(nur.SetBuf("XY", 2));
    EXPECT_FALSE(nur.GetBuf(b, 3, n));
    nur.close();
    EXPECT_EQ(inhalt(p), QByteArray("XYcdef"));
    TFileSS umbenennen(p, eFileStream, false, true, 1);
    ASSERT_TRUE(umbenennen.open());
    // For a stream closeAs moves the file itself: the object takes the new name and the old file
    // is gone.
    EXPECT_TRUE(umbenennen.closeAs(d.file(QStringLiteral("t.bin"))));
    EXPECT_EQ(umbenennen.GetFileName(), d.file(QStringLiteral("t.bin")));
    EXPECT_FALSE(QFileInfo::exists(p));
}

TEST(FileSS, GroesseLoeschenUmbenennen)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.writeFile(QStringLiteral("a.txt"), "12345");
    TFileSS f(p, eFileText, false, false, 1);
    EXPECT_EQ(f.size(), 5);
    EXPECT_TRUE(f.Exists());
    EXPECT_TRUE(f.renameTo(p)); // same name: nothing happens
    EXPECT_FALSE(f.renameTo(QString()));
    d.writeFile(QStringLiteral("b.txt"), "alt");
    EXPECT_TRUE(f.renameTo(d.file(QStringLiteral("b.txt")))); // replaces b.txt
    EXPECT_EQ(inhalt(d.file(QStringLiteral("b.txt"))), QByteArray("12345"));
    EXPECT_EQ(f.GetFileName(), d.file(QStringLiteral("b.txt")));
    // Lookups ignore case, so B.TXT already finds b.txt, the very file being renamed. It must not
    // be cleared away as an old target, which the content check proves.
    EXPECT_TRUE(f.renameTo(d.file(QStringLiteral("B.TXT")))); // only the case changes
    EXPECT_EQ(inhalt(d.file(QStringLiteral("B.TXT"))), QByteArray("12345"));
    EXPECT_TRUE(f.Delete());
    // A missing file is a failure here, while EraseDat of TFileBaseSS calls it a success.
    EXPECT_FALSE(f.Delete());
    EXPECT_FALSE(f.Exists());
    EXPECT_EQ(f.size(), 0);
    TFileSS ohne(QString(), eFileText, false, false, 1);
    EXPECT_FALSE(ohne.Exists());

    // Text and block files close under a new name, replacing what stands there.
    d.writeFile(QStringLiteral("ziel.txt"), "weg");
    TFileSS t(d.file(QStringLiteral("c.txt")), eFileText, true, false, 1);
    EXPECT_FALSE(t.closeAs(d.file(QStringLiteral("ziel.txt")))); // not open
    ASSERT_TRUE(t.open());
    t.SetLn(QStringLiteral("neu"));
    EXPECT_TRUE(t.closeAs(d.file(QStringLiteral("ziel.txt"))));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("ziel.txt"))), QByteArray("neu\r\n"));
    EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("c.txt"))));
}

TEST(FileSS, NamenOhneRuecksichtAufGrossKlein)
{
    qdtest::ScratchDataFolder d;
    d.writeFile(QStringLiteral("VEMP1001.DAT"), "x");
    TFileSS f(d.file(QStringLiteral("vemp1001.dat")), eFileFile, false, true, 1);
    EXPECT_TRUE(f.Exists());
    EXPECT_TRUE(f.open());
    EXPECT_EQ(f.size(), 1);
}

TEST(FileSS, Dateidatum)
{
    qdtest::ScratchDataFolder d;
    const QString p = d.writeFile(QStringLiteral("d.txt"), "x");
    TFileSS f(p, eFileText, false, false, 1);
    const QDateTime wann(QDate(2021, 3, 5), QTime(14, 7, 55), Qt::LocalTime);
    const int32_t gepackt = TFileSS::packeDatum(wann);
    // The year counts from 1980, so 2021 gives 41, and seconds are halved: 55 gives 27, which
    // reads back as 54. The comparison is unsigned because years from 2044 on reach the sign bit.
    EXPECT_EQ(uint32_t(gepackt),
              (uint32_t(41) << 25 | 3u << 21 | 5u << 16 | 14u << 11 | 7u << 5 | 27u));
    EXPECT_TRUE(f.setFileDate(gepackt));
    EXPECT_EQ(QFileInfo(p).lastModified(), wann.addSecs(-1)); // two-second steps
    EXPECT_EQ(f.getFileDate(), gepackt);
    // 5 March 2021 is day 44260 after 30 December 1899.
    EXPECT_NEAR(f.getFileDateDT(), 44260.0 + (14 * 3600 + 7 * 60 + 54) / 86400.0, 1e-9);
    // 44000 lies 260 days before 5 March 2021, on 18 June 2020, and the half day is noon.
    EXPECT_TRUE(f.setFileDateDT(44000.5));
    EXPECT_EQ(QFileInfo(p).lastModified(),
              QDateTime(QDate(2020, 6, 18), QTime(12, 0), Qt::LocalTime));

    // A missing file is -1 in the packed form but 0.0 as a day number, so a caller has to test for
    // the value of the method it uses.
    TFileSS fehlt(d.file(QStringLiteral("fehlt.txt")), eFileText, false, false, 1);
    EXPECT_EQ(fehlt.getFileDate(), -1);
    EXPECT_EQ(fehlt.getFileDateDT(), 0.0);
    EXPECT_FALSE(fehlt.setFileDate(gepackt));
}

} // namespace

} // namespace filess_test
