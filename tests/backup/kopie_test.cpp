// The copy and pack steps of a backup: byte-equal copies in kernel steps or read and written,
// progress per step, faults of either way, and archives the common unzip tool accepts.
#include "backup/BackupIntern.h"
#include "support/scratch.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace backup_kopie_test {

using namespace qdbackup;

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing the
// result with non-empty content also proves that the file exists.
QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same length and seed give the same bytes on each run, so a failing case can be repeated. The
// buffer starts uninitialised because the loop writes each byte of it.
QByteArray zufall(int64_t n, quint32 saat)
{
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    QRandomGenerator rng(saat);
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

// The asserts leave only this helper: the calling test carries on after a failure here. The file
// is closed on return, so the content is out of Qt's buffer before a copy reads it.
void schreibe(const QString &datei, const QByteArray &inhalt)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// The program's own kernel step, for stand-ins that pass some steps on to it.
qdbase::Seam<int64_t(int, int, int64_t, int64_t)>::F standardKern()
{
    auto f = dateiIO().imKern.set({});
    dateiIO().imKern.set(f);
    return f;
}

// How the steps are copied: in the kernel, read and written, or the kernel gives up after
// some steps and the rest is read and written.
enum class Weg : uint8_t { Kern, Puffer, Wechsel };

struct Fall
{
    const char *name;
    int64_t groesse;
    Weg weg;
};

class Kopieren : public ::testing::TestWithParam<Fall>
{
protected:
    qdtest::ScratchDataFolder ordner;
};

TEST_P(Kopieren, ByteEqualWithProgressPerStep)
{
    const Fall fall = GetParam();
    const QByteArray inhalt = zufall(fall.groesse, 17);
    const QString quelle = ordner.file(QStringLiteral("quelle.db"));
    const QString ziel = ordner.file(QStringLiteral("ZIEL.DB"));
    schreibe(quelle, inhalt);
    // An older, different file at the target shows that the copy replaces it instead of needing a
    // free name or appending.
    schreibe(ziel, "older copy");

    int kernSchritte = 0, leseSchritte = 0;
    std::optional<qdbase::Seam<int64_t(int, int, int64_t, int64_t)>::Scoped> kern;
    if (fall.weg == Weg::Kern) {
        // The capture is evaluated before scoped() installs the lambda, so standard holds the
        // earlier function. Fetched inside the lambda, it would be the lambda itself and recurse
        // without end.
        kern.emplace(dateiIO().imKern.scoped(
            [&, standard = standardKern()](int von, int nach, int64_t ab, int64_t n) -> int64_t {
                ++kernSchritte;
                return standard(von, nach, ab, n);
            }));
    } else {
        kern.emplace(dateiIO().imKern.scoped([&](int, int, int64_t, int64_t) -> int64_t {
            return kKernNichtMoeglich;
        }));
    }
    if (fall.weg == Weg::Wechsel) {
        // Two steps in the kernel, then it refuses.
        kern.reset();
        kern.emplace(dateiIO().imKern.scoped(
            [&, standard = standardKern()](int von, int nach, int64_t ab, int64_t n) -> int64_t {
                // Calls 1 and 2 are passed on and call 3 is the first one refused; the counter
                // goes on counting refused calls.
                return ++kernSchritte <= 2 ? standard(von, nach, ab, n) : kKernNichtMoeglich;
            }));
    }
    auto l = dateiIO().lesen.scoped([&](QIODevice &d, char *p, int64_t n) -> int64_t {
        ++leseSchritte;
        return d.read(p, n);
    });

    std::vector<int64_t> bloecke, staende;
    // Returning false lets the copy run on to its end. The blocks and running totals are only
    // collected here and checked afterwards.
    const Kopie k = kopiereDatei(quelle, ziel, [&](int64_t block, int64_t kopiert) {
        bloecke.push_back(block);
        staende.push_back(kopiert);
        return false;
    });
    ASSERT_EQ(k, Kopie::Ok);
    EXPECT_EQ(lies(ziel), inhalt);
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".qdtmp")));

    ASSERT_FALSE(bloecke.empty());
    int64_t summe = 0;
    for (size_t i = 0; i < bloecke.size(); ++i) {
        EXPECT_GT(bloecke[i], 0);
        EXPECT_LE(bloecke[i], kBlock);
        summe += bloecke[i];
        // The second number is the total including the block just reported: blocks of 10 and 5
        // bytes would come with 10 and 15.
        EXPECT_EQ(staende[i], summe);
    }
    EXPECT_EQ(summe, fall.groesse);
    // Rounded up: 1 byte needs one report, and so does exactly kBlock. It is a lower limit because
    // a report may cover less than a full block.
    EXPECT_GE(bloecke.size(), size_t((fall.groesse + kBlock - 1) / kBlock));
    // The bytes move in steps far larger than the progress blocks: one more to see the end.
    const int schritte = int((fall.groesse + kSchritt - 1) / kSchritt) + 1;
    if (fall.weg == Weg::Kern) {
        EXPECT_EQ(leseSchritte, 0);
        // For the 1-byte case the limit is 2: one step that moves the byte and one that finds the
        // end.
        EXPECT_LE(kernSchritte, schritte);
    } else {
        EXPECT_GT(leseSchritte, 0);
    }
    // The mixed way gets no upper limit; there it is enough that some reads took over from the
    // kernel.
    if (fall.weg == Weg::Puffer) {
        EXPECT_LE(leseSchritte, schritte);
    }
}

// Three full steps and a remainder leave work after the two kernel steps of the mixed case and end
// on a partial step. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Kopieren,
    ::testing::Values(Fall{"EinByteKern", 1, Weg::Kern},
                      Fall{"EinBlockKern", kBlock, Weg::Kern},
                      Fall{"EinBlockPuffer", kBlock, Weg::Puffer},
                      Fall{"GrossKern", 3 * kSchritt + 4711, Weg::Kern},
                      Fall{"GrossPuffer", 3 * kSchritt + 4711, Weg::Puffer},
                      Fall{"GrossWechsel", 3 * kSchritt + 4711, Weg::Wechsel},
                      Fall{"VieleBloeckeKern", 2 * 1024 * 1024 + 3, Weg::Kern}),
    [](const auto &i) { return std::string(i.param.name); });

// An empty source is answered like a missing one: no progress report, and neither a target nor a
// temporary file is left.
TEST(Kopie, AnEmptySourceIsNoCopy)
{
    qdtest::ScratchDataFolder ordner;
    const QString quelle = ordner.file(QStringLiteral("leer.db"));
    schreibe(quelle, QByteArray());
    int meldungen = 0;
    EXPECT_EQ(kopiereDatei(quelle, ordner.file(QStringLiteral("LEER.DB")),
                           [&](int64_t, int64_t) {
                               ++meldungen;
                               return false;
                           }),
              Kopie::QuelleFehlt);
    EXPECT_EQ(meldungen, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.file(QStringLiteral("LEER.DB"))));
    EXPECT_FALSE(QFileInfo::exists(ordner.file(QStringLiteral("LEER.DB.qdtmp"))));
}

// A kernel step that fails ends the copy with its kind; the older copy stays as it was.
TEST(Kopie, KernelFaultsKeepTheOlderCopy)
{
    struct Stoerung
    {
        int64_t antwort;
        Kopie erwartet;
    };
    for (const Stoerung s : {Stoerung{kKernLesefehler, Kopie::Lesefehler},
                             Stoerung{kKernSchreibfehler, Kopie::Schreibfehler}}) {
        SCOPED_TRACE(s.antwort);
        // A fresh folder for each fault, so nothing left by the first round can affect the second.
        qdtest::ScratchDataFolder ordner;
        const QString quelle = ordner.file(QStringLiteral("quelle.db"));
        const QString ziel = ordner.file(QStringLiteral("ZIEL.DB"));
        // More than two steps long, so the fault at the third call strikes when part of the data
        // has already been copied.
        schreibe(quelle, zufall(3 * kSchritt + 5, 3));
        schreibe(ziel, "older copy");
        int schritte = 0;
        auto k = dateiIO().imKern.scoped(
            [&, standard = standardKern()](int von, int nach, int64_t ab, int64_t n) -> int64_t {
                return ++schritte <= 2 ? standard(von, nach, ab, n) : s.antwort;
            });
        // An empty progress callback is allowed.
        EXPECT_EQ(kopiereDatei(quelle, ziel, {}), s.erwartet);
        EXPECT_EQ(lies(ziel), QByteArray("older copy"));
        EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".qdtmp")));
    }
}

TEST(Packen, TheArchiveIsDeflatedAndPassesUnzipTest)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed; ./qd installs it with the test packages";
    qdtest::ScratchDataFolder ordner;
    // Records that repeat, as in a log table, and a stretch of random bytes.
    QByteArray inhalt;
    // The number in the call sign repeats after 997 records, which gives deflate long-range
    // similarity but not one identical line throughout.
    for (int i = 0; inhalt.size() < 400000; ++i)
        inhalt += QStringLiteral("DL%1ABC;20231031;1345;14.074;FT8;-12;JO31;\n")
                      .arg(i % 997)
                      .toLatin1();
    // Random bytes hardly shrink. Of about 470000 bytes they take 70000, so the limit of half the
    // size below, about 235000, still leaves some 165000 for the packed records.
    inhalt += zufall(70000, 9);
    const QString quelle = ordner.file(QStringLiteral("userLabel.db"));
    schreibe(quelle, inhalt);
    const QString archiv = ordner.file(QStringLiteral("USERLABEL.DB.zip"));
    int64_t letzter = 0;
    ASSERT_EQ(packeDatei(quelle, QStringLiteral("userLabel.db"), archiv,
                         [&](int64_t a, int64_t g) {
                             // Progress may repeat a value but must not go back, and the total
                             // stays the full source size from the first report on.
                             EXPECT_GE(a, letzter);
                             EXPECT_EQ(g, inhalt.size());
                             letzter = a;
                         }),
              Zip::Ok);
    EXPECT_EQ(letzter, inhalt.size());
    EXPECT_LT(QFileInfo(archiv).size(), inhalt.size() / 2);

    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archiv});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
    // With -p unzip writes just the entry's bytes to standard output, so they can be compared
    // directly; asking for the entry by name also checks the name stored in the archive.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archiv, QStringLiteral("userLabel.db")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.readAllStandardOutput(), inhalt);
    // "unzip -v" names the method and the level: deflated at the normal level (6).
    p.start(QStringLiteral("unzip"), {QStringLiteral("-v"), archiv});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString liste = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(liste.contains(QStringLiteral("Defl:N"))) << qPrintable(liste);
}

} // namespace backup_kopie_test
