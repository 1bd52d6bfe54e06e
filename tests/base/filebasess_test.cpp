/*
 * Runs TFileBaseSS against real files: block copy with progress, path splitting, single files,
 * folders, directory search, and copy and move with a question. The tests that touch the disk
 * build their input in a scratch folder, call the object and then mostly read the disk back with
 * plain Qt classes, so a return value does not vouch for itself. Meldungen stands in for the
 * message display during a test, which lets it check the wording of a failure as well as its
 * silence. The display, the setups and the current folder belong to the whole process, so a test
 * that changes one puts it back.
 */
#include "base/FileBaseSS.h"
#include "base/FileSS.h"
#include "base/ssMeldung.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace filebasess_test {

namespace {

// Captures the messages shown during one test.
class Meldungen
{
public:
    explicit Meldungen(bool antwort = false)
    {
        // setzeMeldungAnzeige hands back the display it replaces, and alt_ keeps it for the
        // destructor. The lambda holds this, so it must not stay installed once the object is
        // gone.
        alt_ =
            qdbase::setzeMeldungAnzeige([this, antwort](qdbase::MeldungArt art, const QString &t) {
                (art == qdbase::MeldungArt::Fehler ? fehler : fragen) << t;
                return antwort;
            });
    }
    // Puts the earlier display back, so nested objects have to end in reverse order, as locals do
    // by themselves.
    ~Meldungen() { qdbase::setzeMeldungAnzeige(alt_); }
    QStringList fehler;
    QStringList fragen;

private:
    qdbase::MeldungAnzeige alt_;
};

// Gives a marker when the file cannot be opened, so that a missing file and an empty one compare
// as different.
QByteArray inhalt(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Fills n bytes so that misplaced data shows. The factor 7 is odd, so 256 steps run through all
// byte values, and i / 251 shifts the sequence further: byte 0 is 0, byte 256 is 1792 + 1, masked
// to 1. The pattern therefore does not repeat every 256 bytes.
QByteArray muster(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

// Counts the reads of the block copy and can make one of them fail.
class ZaehlendeKopie : public TFileBaseSS
{
public:
    int lesungen = 0;
    int fehlerBeiLesung = 0; // 0: never

protected:
    // Kopiere fetches its data through this method, so an error can be placed in the middle of a
    // copy. The counter rises before the comparison: fehlerBeiLesung = 2 lets one block through
    // and fails the next.
    bool leseBlock(TFileSS &quelle, void *buf, uint16_t w, int64_t &nread) override
    {
        ++lesungen;
        if (lesungen == fehlerBeiLesung) {
            // TFileSS::GetBuf gives 0 bytes at the plain end of a file; minus one marks an error
            // instead.
            nread = -1;
            return false;
        }
        return TFileBaseSS::leseBlock(quelle, buf, w, nread);
    }
};

struct Meldung
{
    enumKopieFortschritt mode;
    int32_t akt, ges;
    QString text;
};

// Follows a copy over an existing target: two opening calls, one progress call for each block with
// data, one closing call.
TEST(FileBaseSS, KopieMitFortschritt)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    const QByteArray daten = muster(60001);
    const QString q = d.writeFile(QStringLiteral("quelle.dat"), daten);
    // packeDatum keeps seconds in steps of two. 58 is even, so the comparison with lastModified
    // below can be exact; 59 would come back as 58.
    const QDateTime wann(QDate(2020, 2, 29), QTime(23, 59, 58), Qt::LocalTime);
    {
        TFileSS s(q, eFileFile, false, true, 1);
        ASSERT_TRUE(s.setFileDate(TFileSS::packeDatum(wann)));
    }
    d.writeFile(QStringLiteral("ziel.dat"), "alter Inhalt, laenger als nichts");

    ZaehlendeKopie k;
    QList<Meldung> rufe;
    const bool ok = k.Kopiere(q, d.file(QStringLiteral("ziel.dat")), QStringLiteral("quelle"),
                              [&](enumKopieFortschritt mode, int32_t a, int32_t g, const QString &t,
                                  int32_t ga, int32_t gg, const QString &gt, bool &abbruch) {
                                  EXPECT_EQ(ga, 0);
                                  EXPECT_EQ(gg, 0);
                                  EXPECT_TRUE(gt.isEmpty());
                                  abbruch = true; // not consulted
                                  rufe.append({mode, a, g, t});
                              });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(m.fehler.isEmpty());
    EXPECT_EQ(k.lesungen, 4); // three with data, a fourth that ends the copy
    ASSERT_EQ(rufe.size(), 6);
    // The first call carries the total and the full source path, the second replaces that text by
    // the caller's short one.
    EXPECT_EQ(rufe[0].mode, eKopieFInit);
    EXPECT_EQ(rufe[0].ges, 27);
    EXPECT_EQ(rufe[0].text, q);
    EXPECT_EQ(rufe[1].mode, eKopieFInit);
    EXPECT_EQ(rufe[1].text, QStringLiteral("quelle"));
    // The first two blocks add 13 each, and the shorter last one only tops the value up to the
    // total of 27.
    const int32_t erwartet[] = {13, 26, 27};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rufe[2 + i].mode, eKopieFProgress);
        EXPECT_EQ(rufe[2 + i].akt, erwartet[i]);
    }
    EXPECT_EQ(rufe[5].mode, eKopieFEnd);
    EXPECT_EQ(inhalt(d.file(QStringLiteral("ziel.dat"))), daten);
    EXPECT_EQ(QFileInfo(d.file(QStringLiteral("ziel.dat"))).lastModified(), wann);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 2); // no temporary file is left
}

// The overload with TDateiFortschritt feeds a label and a bar. 45000 bytes reach the same total of
// 27 as the 60001 bytes above, so the total is no measure of the exact length.
TEST(FileBaseSS, KopieMitLabelUndBalken)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    const QString q = d.writeFile(QStringLiteral("q.dat"), muster(45000));
    QString text;
    int32_t maximum = -1, wert = -1;
    TDateiFortschritt anzeige{[&](const QString &t) { text = t; },
                              [&](int32_t m, int32_t w) { maximum = m, wert = w; }};
    EXPECT_TRUE(fileBaseSS().kopiere(q, d.file(QStringLiteral("z.dat")), QStringLiteral("kurz"),
                                     anzeige));
    EXPECT_EQ(text, QStringLiteral("kurz"));
    EXPECT_EQ(maximum, 27);
    EXPECT_EQ(wert, 27);
    EXPECT_EQ(inhalt(d.file(QStringLiteral("z.dat"))), muster(45000));
}

// A copy that breaks off after its first block must leave the old target as it was. eKopieFEnd
// still has to come, so that a display opened for the copy can be closed.
TEST(FileBaseSS, LesefehlerLaesstKeineHalbeKopie)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    const QString q = d.writeFile(QStringLiteral("quelle.dat"), muster(60001));
    const QString z = d.writeFile(QStringLiteral("ziel.dat"), "gute alte Kopie");
    ZaehlendeKopie k;
    k.fehlerBeiLesung = 2;
    bool ende = false;
    EXPECT_FALSE(
        k.Kopiere(q, z, QStringLiteral("quelle"),
                  [&](enumKopieFortschritt mode, int32_t, int32_t, const QString &, int32_t,
                      int32_t, const QString &, bool &) { ende = ende || mode == eKopieFEnd; }));
    EXPECT_TRUE(ende);
    EXPECT_EQ(m.fehler, QStringList{QStringLiteral("Fehler beim Kopieren von\r") + q});
    EXPECT_EQ(inhalt(z), QByteArray("gute alte Kopie"));
    // Source and old target make two files; a third would be a temporary one left behind.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 2);

    // A copy into a missing folder fails the same way and leaves nothing.
    m.fehler.clear();
    EXPECT_FALSE(fileBaseSS().Kopiere(q, d.file(QStringLiteral("fehlt/ziel.dat")), QString(), {}));
    EXPECT_EQ(m.fehler, QStringList{QStringLiteral("Fehler beim Kopieren von\r") + q});
    EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("fehlt"))));
}

// An empty source is treated like a missing one: the message speaks of opening, and no target is
// made. The callback gets a single eKopieFInit instead of two, but still its eKopieFEnd.
TEST(FileBaseSS, LeereOderFehlendeQuelleIstOeffnungsfehler)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    const QString leer = d.writeFile(QStringLiteral("leer.dat"), QByteArray());
    const QString fehlt = d.file(QStringLiteral("fehlt.dat"));
    for (const QString &q : {leer, fehlt}) {
        m.fehler.clear();
        QList<enumKopieFortschritt> modi;
        EXPECT_FALSE(
            fileBaseSS().Kopiere(q, d.file(QStringLiteral("z.dat")), QString(),
                                 [&](enumKopieFortschritt mode, int32_t, int32_t, const QString &,
                                     int32_t, int32_t, const QString &, bool &) { modi << mode; }));
        EXPECT_EQ(m.fehler, QStringList{QStringLiteral("Fehler beim Öffnen von\r") + q});
        EXPECT_EQ(modi, (QList<enumKopieFortschritt>{eKopieFInit, eKopieFEnd}));
        EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("z.dat"))));
    }
}

// Pins down how paths are cut at slashes and dots. A dot starts an extension only behind the last
// slash, and JustExtension keeps three characters at most, so jpeg becomes jpe.
TEST(FileBaseSS, Pfadteile)
{
    using F = TFileBaseSS;
    EXPECT_EQ(F::AddBackSlash(QString()), QString());
    EXPECT_EQ(F::AddBackSlash(QStringLiteral("/a/x")), QStringLiteral("/a/x/"));
    EXPECT_EQ(F::AddBackSlash(QStringLiteral("/a/x/")), QStringLiteral("/a/x/"));
    EXPECT_EQ(F::JustPathname(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(F::JustPathname(QStringLiteral("/a/b.txt")), QStringLiteral("/a"));
    EXPECT_EQ(F::JustPathname(QStringLiteral("b.txt")), QString());
    EXPECT_EQ(F::JustExtension(QStringLiteral("bild.jpeg")), QStringLiteral("jpe"));
    EXPECT_EQ(F::JustExtension(QStringLiteral("/ord.ner/datei")), QString());
    uint16_t p = 0;
    // p is the position of the last dot, counted from 1, and is set even when the answer is false.
    // In /ord.ner/datei the dot is the fifth character, but a slash follows, so it belongs to the
    // folder. Without a dot p is 0.
    EXPECT_FALSE(F::HasExtension(QStringLiteral("/ord.ner/datei"), p));
    EXPECT_EQ(p, 5);
    EXPECT_TRUE(F::HasExtension(QStringLiteral("/a/b.c"), p));
    EXPECT_EQ(p, 5);
    EXPECT_FALSE(F::HasExtension(QStringLiteral("abc"), p));
    EXPECT_EQ(p, 0);
    EXPECT_EQ(F::changeextension(QStringLiteral("a.txt"), QStringLiteral(".bak")),
              QStringLiteral("a.bak"));
    EXPECT_EQ(F::changeextension(QStringLiteral("a"), QStringLiteral(".bak")),
              QStringLiteral("a.bak"));
    EXPECT_EQ(F::GetNurDateiname(QStringLiteral("/x/y/liste.neu.txt")),
              QStringLiteral("liste.neu"));
    // Both .txt endings go, while liste.neu.txt above loses just one, since its inner ending
    // differs.
    EXPECT_EQ(F::GetNurDateiname(QStringLiteral("/x/a.txt.txt")), QStringLiteral("a"));
    EXPECT_EQ(F::GetNurDateiname(QStringLiteral("ohne")), QStringLiteral("ohne"));
    // A folder one level below the root passes too, so true does not mean that the path is the
    // bare slash.
    EXPECT_TRUE(F::IstRootDir(QStringLiteral("/daten")));
    EXPECT_FALSE(F::IstRootDir(QStringLiteral("daten/x")));
    EXPECT_EQ(F::ExtractFileName(QStringLiteral("/a/b.txt")), QStringLiteral("b.txt"));
    EXPECT_EQ(F::ExtractFilePath(QStringLiteral("/a/b.txt")), QStringLiteral("/a/"));
    EXPECT_EQ(F::ExtractFileDir(QStringLiteral("/a/b.txt")), QStringLiteral("/a"));
    // ExtractFileDir drops the closing slash that ExtractFilePath keeps, except at the root, where
    // nothing would be left.
    EXPECT_EQ(F::ExtractFileDir(QStringLiteral("/b.txt")), QStringLiteral("/"));
    EXPECT_EQ(F::ExtractFilePathOhneLW(QStringLiteral("/a/b.txt")), QStringLiteral("/a/"));
}

// Names are found without regard to case: Daten.TXT answers to daten.txt and DATEN.txt. A missing
// file has size 0 for SizeDat and is a success for EraseDat, so neither result proves that a file
// was there.
TEST(FileBaseSS, EinzelneDateien)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    TFileBaseSS &fb = fileBaseSS();
    const QString a = d.writeFile(QStringLiteral("Daten.TXT"), "12345");
    EXPECT_TRUE(fb.fileexists(d.file(QStringLiteral("daten.txt"))));
    EXPECT_FALSE(fb.fileexists(d.path()));
    EXPECT_TRUE(fb.directoryexists(d.path()));
    EXPECT_EQ(fb.SizeDat(d.file(QStringLiteral("DATEN.txt"))), 5);
    EXPECT_EQ(fb.SizeDat(d.file(QStringLiteral("fehlt"))), 0);
    EXPECT_TRUE(fb.EraseDat(d.file(QStringLiteral("fehlt"))));

    EXPECT_TRUE(fb.CopyFile(a, d.file(QStringLiteral("kopie.txt"))));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("kopie.txt"))), QByteArray("12345"));
    EXPECT_EQ(QFileInfo(d.file(QStringLiteral("kopie.txt"))).lastModified(),
              QFileInfo(a).lastModified());
    EXPECT_FALSE(fb.CopyFile(d.file(QStringLiteral("fehlt")), d.file(QStringLiteral("k2.txt"))));

    EXPECT_TRUE(
        fb.RenameDat(d.file(QStringLiteral("kopie.txt")), d.file(QStringLiteral("neu.txt"))));
    EXPECT_FALSE(
        fb.RenameDat(d.file(QStringLiteral("kopie.txt")), d.file(QStringLiteral("x.txt"))));
    EXPECT_TRUE(fb.EraseDat(d.file(QStringLiteral("NEU.TXT"))));
    EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("neu.txt"))));

    TFileSS s(a, eFileFile, false, true, 1);
    // FileDatum counts days from 1 January 1600 as day 0 and drops the time. Day 153000 is 25
    // November 2018, well inside the range of the packed form, whose years start at 1980.
    s.setFileDate(
        TFileSS::packeDatum(QDateTime(QDate(1600, 1, 1).addDays(153000), QTime(10, 0, 0))));
    EXPECT_EQ(fb.FileDatum(a), 153000);
    EXPECT_EQ(fb.FileDatum(d.file(QStringLiteral("fehlt"))), -1);
    EXPECT_TRUE(fb.FileAge(d.file(QStringLiteral("fehlt"))).isEmpty());
    s.setFileDate(TFileSS::packeDatum(QDateTime(QDate(2024, 7, 1), QTime(9, 5, 4))));
    EXPECT_EQ(fb.FileAge(a), QStringLiteral("01.07.2024 09:05:04"));

    EXPECT_GT(fb.DiskSize(0), 0);
    EXPECT_GE(fb.DiskFree(0), 0);
    EXPECT_EQ(fb.DiskFree(3), -1);
    // None of the failures above shows a message; the caller learns of them from the return value
    // alone.
    EXPECT_TRUE(m.fehler.isEmpty());
}

// MkDir reports a failure through the display, CreateDir keeps silent, and ForceDirectories makes
// all missing levels. The order matters: x/y must still be missing for the first two before
// ForceDirectories creates it.
TEST(FileBaseSS, OrdnerAnlegenMitMeldungen)
{
    Meldungen m;
    qdtest::ScratchDataFolder d;
    TFileBaseSS &fb = fileBaseSS();
    EXPECT_FALSE(fb.MkDir(QString()));
    EXPECT_TRUE(fb.MkDir(d.file(QStringLiteral("a"))));
    EXPECT_TRUE(fb.MkDir(d.file(QStringLiteral("a")))); // exists
    EXPECT_TRUE(m.fehler.isEmpty());
    const QString tief = d.file(QStringLiteral("x/y"));
    EXPECT_FALSE(fb.MkDir(tief)); // one level only
    EXPECT_EQ(m.fehler, QStringList{QStringLiteral("Fehler beim Erstellen des Ordners\r") + tief});

    m.fehler.clear();
    EXPECT_FALSE(fb.CreateDir(tief));
    EXPECT_TRUE(m.fehler.isEmpty());
    fb.ForceDirectories(tief + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(tief).isDir());
    EXPECT_TRUE(fb.CreateDir(tief));
    fb.ForceDirectories(QString());
    EXPECT_TRUE(m.fehler.isEmpty());
    // A regular file stands where a folder would be needed, so this path cannot be made even by
    // root, whom missing rights would not stop.
    const QString gesperrt = d.writeFile(QStringLiteral("datei"), "x") + QStringLiteral("/unter");
    fb.ForceDirectories(gesperrt);
    EXPECT_EQ(
        m.fehler,
        QStringList{QStringLiteral("Verzeichnis konnte nicht erstellt werden.\r\n") + gesperrt});

    m.fehler.clear();
    // ChDir moves the whole process. The old folder is set again below, or later tests would start
    // in a scratch folder.
    const QString vorher = QDir::currentPath();
    EXPECT_FALSE(fb.ChDir(QString(), true));
    // With true, ChDir creates a missing folder first; with false, a missing folder is a failure
    // without a message.
    EXPECT_TRUE(fb.ChDir(d.file(QStringLiteral("neu")), true));
    EXPECT_EQ(fb.GetDir(), QFileInfo(d.file(QStringLiteral("neu"))).canonicalFilePath());
    EXPECT_FALSE(fb.ChDir(d.file(QStringLiteral("fehlt")), false));
    EXPECT_FALSE(fb.ChDir(gesperrt, true));
    EXPECT_EQ(m.fehler,
              QStringList{QStringLiteral("Fehler beim Erstellen des Ordners\r") + gesperrt});
    QDir::setCurrent(vorher);

    EXPECT_TRUE(fb.RemoveDir(d.file(QStringLiteral("a"))));
    EXPECT_FALSE(fb.RemoveDir(d.file(QStringLiteral("x")))); // not empty
}

// The flag decides whether a folder must be empty or goes with its whole tree. Some targets are
// refused even with the flag set.
TEST(FileBaseSS, VerzeichnisLoeschenMitSchutz)
{
    qdtest::ScratchDataFolder d;
    TFileBaseSS &fb = fileBaseSS();
    d.writeFile(QStringLiteral("baum/a/b.txt"), "x");
    EXPECT_FALSE(fb.LoescheVerzeichnis(d.file(QStringLiteral("baum")), false)); // not empty
    EXPECT_TRUE(fb.LoescheVerzeichnis(d.file(QStringLiteral("baum")), true));
    EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("baum"))));

    d.writeFile(QStringLiteral("daten/x.db"), "x");
    // DirDaten has to be set before the loop: the last three entries are the data folder, the same
    // folder by way of .. and the folder that contains it.
    qddata::startSetups();
    oSetups->getDirs()->DirDaten = d.file(QStringLiteral("daten/"));
    const QString verboten[] = {QString(),
                                QStringLiteral("  "),
                                QStringLiteral("/"),
                                QStringLiteral("/.."),
                                QDir::homePath(),
                                QDir::homePath() + QStringLiteral("/"),
                                d.file(QStringLiteral("daten")),
                                d.file(QStringLiteral("daten/../daten/")),
                                d.path()};
    // These are real calls with the tree flag on, the home folder included, so a refusal has to
    // come before anything is deleted. The checks after the loop therefore look at the disk as
    // well.
    for (const QString &v : verboten)
        EXPECT_FALSE(fb.LoescheVerzeichnis(v, true)) << qPrintable(v);
    qddata::stopSetups();
    EXPECT_TRUE(QFileInfo::exists(d.file(QStringLiteral("daten/x.db"))));
    EXPECT_TRUE(QFileInfo(QDir::homePath()).isDir());
}

// With the closing slash in link/ the system would follow the link to its folder, yet only the
// link may go and bleibt.txt must stay.
TEST(FileBaseSS, VerzeichnisLoeschenNimmtNurDenLink)
{
    qdtest::ScratchDataFolder d;
    d.writeFile(QStringLiteral("ziel/bleibt.txt"), "x");
    ASSERT_TRUE(QFile::link(d.file(QStringLiteral("ziel")), d.file(QStringLiteral("link"))));
    EXPECT_TRUE(fileBaseSS().LoescheVerzeichnis(d.file(QStringLiteral("link/")), true));
    // isSymLink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(QFileInfo(d.file(QStringLiteral("link"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(d.file(QStringLiteral("ziel/bleibt.txt"))));
}

// OrdnerGroesse adds up the files of subfolders too. The count and the lookup by position stay in
// the folder itself, so e.jpg is missing from both.
TEST(FileBaseSS, OrdnerInhalt)
{
    qdtest::ScratchDataFolder d;
    TFileBaseSS &fb = fileBaseSS();
    d.writeFile(QStringLiteral("b.JPG"), "123");
    d.writeFile(QStringLiteral("a.bmp"), "12");
    d.writeFile(QStringLiteral("c.jpeg"), "1");
    d.writeFile(QStringLiteral("d.txt"), "1234");
    d.writeFile(QStringLiteral("ohne"), "1");
    d.writeFile(QStringLiteral("unter/e.jpg"), "12345");
    EXPECT_EQ(fb.OrdnerGroesse(d.path()), 3 + 2 + 1 + 4 + 1 + 5);
    // A file counts when its extension occurs in the string of endings, whatever the case. b.JPG
    // and a.bmp do; c.jpeg does not, as jpe is no part of it, and ohne has no extension at all.
    EXPECT_EQ(fb.AnzDateienImOrdner(d.path(), QStringLiteral(".jpg.BMP")), 2);
    // Positions start at 1 and follow the order of names; past the last match comes an empty
    // string. The folder is given here without its closing slash, below with it.
    EXPECT_EQ(fb.DateiImOrdner(d.path().chopped(1), 1, QStringLiteral(".JPG.BMP")),
              QStringLiteral("a.bmp"));
    EXPECT_EQ(fb.DateiImOrdner(d.path(), 2, QStringLiteral(".JPG.BMP")), QStringLiteral("b.JPG"));
    EXPECT_EQ(fb.DateiImOrdner(d.path(), 3, QStringLiteral(".JPG.BMP")), QString());
    EXPECT_EQ(fb.AnzDateienImOrdner(d.path(), QStringLiteral(".JPEG")), 1); // "jpe" occurs in it

    TSearchRec sr;
    QStringList namen;
    // 0 means a hit for FindFirst and FindNext alike, so the loop runs until the first other
    // value.
    for (int32_t r = fb.FindFirst(d.file(QStringLiteral("*.jp*")), faAnyFile, sr); r == 0;
         r = fb.FindNext(sr))
        namen << sr.Name;
    fb.FindClose(sr);
    EXPECT_EQ(namen, (QStringList{QStringLiteral("b.JPG"), QStringLiteral("c.jpeg")}));
    EXPECT_EQ(fb.FindFirst(d.file(QStringLiteral("unter")), faDirectory, sr), 0);
    EXPECT_TRUE(sr.Attr & faDirectory);
    EXPECT_NE(fb.FindFirst(d.file(QStringLiteral("*.xyz")), faAnyFile, sr), 0);
    EXPECT_NE(fb.FindFirst(d.file(QStringLiteral("*.jp")), faAnyFile, sr), 0); // whole names only
    EXPECT_NE(fb.FindFirst(d.file(QStringLiteral("fehlt/*.*")), faAnyFile, sr), 0);
}

// The whole ending must match, without regard to case: e.data stays, although JustExtension would
// cut its ending to dat. Most files hold their own name as content, which shows at the end that
// x.DAT came from x.SAV.
TEST(FileBaseSS, DateienMitEndungLoeschen)
{
    qdtest::ScratchDataFolder d;
    for (const char *n : {"a.DAT", "b.dat", "c.dat.dat", "d.ix", "e.data", "x.SAV"})
        d.writeFile(QString::fromLatin1(n), n);
    d.writeFile(QStringLiteral("X.DAT"), "alt");
    QString text;
    int32_t maximum = -1, wert = -1;
    fileBaseSS().LoescheDateien(
        d.path(), QStringLiteral(".DAT"),
        {[&](const QString &t) { text = t; }, [&](int32_t m, int32_t w) { maximum = m, wert = w; }});
    EXPECT_EQ(maximum, 3); // a.DAT, b.dat, X.DAT; c.dat.dat does not count
    EXPECT_EQ(wert, 3);
    EXPECT_TRUE(text.startsWith(d.path()));
    QStringList rest = QDir(d.path()).entryList(QDir::Files, QDir::Name);
    // The .SAV file takes the place of its .DAT file.
    EXPECT_EQ(rest, (QStringList{QStringLiteral("c.dat.dat"), QStringLiteral("d.ix"), QStringLiteral("e.data"),
                                 QStringLiteral("x.DAT")}));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("x.DAT"))), QByteArray("x.SAV"));
}

// The last argument decides about an existing target: 1 asks first, 0 replaces it at once. The
// display answers no here, so the first copy must fail and leave the old text in place.
TEST(FileBaseSS, KopierenUndVerschiebenWieDieArbeitsflaeche)
{
    Meldungen nein(false);
    qdtest::ScratchDataFolder d;
    TFileBaseSS &fb = fileBaseSS();
    const QString q = d.writeFile(QStringLiteral("q.txt"), "neu");
    const QString z = d.writeFile(QStringLiteral("z.txt"), "alt");
    EXPECT_FALSE(fb.CopyFileXP(q, z, QStringLiteral("Titel"), 1)); // asked, answered no
    EXPECT_EQ(nein.fragen.size(), 1);
    EXPECT_EQ(inhalt(z), QByteArray("alt"));
    EXPECT_TRUE(fb.CopyFileXP(q, z, QString(), 0)); // replaced without a question
    EXPECT_EQ(nein.fragen.size(), 1);
    EXPECT_EQ(inhalt(z), QByteArray("neu"));

    fb.ForceDirectories(d.file(QStringLiteral("ziel")));
    // An existing folder as target takes the file in under its own name.
    EXPECT_TRUE(fb.MoveFileXP(q, d.file(QStringLiteral("ziel")), QString(), 0)); // into the folder
    EXPECT_EQ(inhalt(d.file(QStringLiteral("ziel/q.txt"))), QByteArray("neu"));
    EXPECT_FALSE(QFileInfo::exists(q));

    d.writeFile(QStringLiteral("upd/a.bin"), "A");
    d.writeFile(QStringLiteral("upd/sub/b.bin"), "B");
    // The pattern *.* covers names without a dot as well: sub moves with its content, and upd
    // itself stays behind empty.
    EXPECT_TRUE(fb.MoveFileXP(d.file(QStringLiteral("upd/*.*")), d.file(QStringLiteral("ziel")),
                              QString(), 0));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("ziel/a.bin"))), QByteArray("A"));
    EXPECT_EQ(inhalt(d.file(QStringLiteral("ziel/sub/b.bin"))), QByteArray("B"));
    EXPECT_TRUE(QDir(d.file(QStringLiteral("upd"))).isEmpty());
    EXPECT_FALSE(fb.MoveFileXP(d.file(QStringLiteral("fehlt.txt")), z, QString(), 0));
}

} // namespace

} // namespace filebasess_test
