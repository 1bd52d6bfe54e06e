/*
 * Checks when the protocol writer becomes active, what its lines look like and which files it
 * refuses to write to. A marker file, qdprotokoll.dat, switches it on: the first Protokoll() call
 * made while the settings object exists settles the state, and if the marker is there it is
 * deleted and lines go to qdprotokoll.txt. The tests depend on the current folder and the settings
 * object, both shared by the whole process, so ImOrdner sets them up and takes them back around a
 * test.
 */
#include "base/ProtSS.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace protss_test {

namespace {

// Runs a test in a scratch folder as the current folder, with or without the settings object.
class ImOrdner
{
public:
    // alt_ reads the current folder in the initialiser list, before the body switches to d; the
    // destructor needs it to go back.
    explicit ImOrdner(bool mitSetups) : alt_(QDir::currentPath())
    {
        QDir::setCurrent(d.path());
        if (mitSetups)
            qddata::startSetups();
    }
    // Runs even when an ASSERT leaves the test early. The settings are stopped whatever mitSetups
    // was, because a test may start them itself later on. The old folder is restored here while d
    // still exists, as members are destroyed after this body.
    ~ImOrdner()
    {
        qddata::stopSetups();
        QDir::setCurrent(alt_);
    }
    qdtest::ScratchDataFolder d;

private:
    QString alt_;
};

// A missing file and an empty one both give an empty array, so tests that care about the
// difference ask QFileInfo::exists() as well.
QByteArray inhalt(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProtSS, MitMarkerErsteZeileUndMarkerGeloescht)
{
    ImOrdner o(true);
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    TProtSS p;
    const QDateTime vorher = QDateTime::currentDateTime();
    p.Protokoll(QStringLiteral("SC"));
    const QDateTime nachher = QDateTime::currentDateTime();
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);
    EXPECT_FALSE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.dat"))));
    const QByteArray text = inhalt(o.d.file(QStringLiteral("qdprotokoll.txt")));
    // The writer reads the clock itself, so the exact second is unknown. Lines built from the
    // times just before and just after the call cover a change of second in between.
    const QByteArray a = p.zeile(QStringLiteral("SC"), vorher).toLatin1() + "\r\n";
    const QByteArray b = p.zeile(QStringLiteral("SC"), nachher).toLatin1() + "\r\n";
    EXPECT_TRUE(text == a || text == b) << text.constData();
    // Checks the form without zeile(), which built both expected texts and would carry its own
    // mistake into them.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Rel\\. 64\\.0 \\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d SC\r\n$"))
                    .match(QString::fromLatin1(text))
                    .hasMatch());

    // Further lines are appended, each in the file when the call returns; ANSI text; an empty
    // text ends in the blank after the time.
    p.Protokoll(QStringLiteral("FV Größe"));
    p.Protokoll(QString());
    const QList<QByteArray> zeilen =
        inhalt(o.d.file(QStringLiteral("qdprotokoll.txt"))).split('\n');
    // Three lines ending in "\r\n", split at '\n', give three parts that keep their '\r' and an
    // empty fourth.
    ASSERT_EQ(zeilen.size(), 4);
    // The literal is in two pieces because a hex escape swallows every hex digit that follows:
    // written together, the "e" would become part of \xDF.
    EXPECT_TRUE(zeilen[1].endsWith(" FV Gr\xF6\xDF"
                                   "e\r"));
    // "Rel. 64.0 " has 10 characters, the date with its blank 6, the time with its blank 9, and
    // the '\r' adds 1: 26 in all.
    EXPECT_EQ(zeilen[2].size(), 10 + 6 + 9 + 1);
    EXPECT_TRUE(zeilen[2].endsWith(" \r"));
}

TEST(ProtSS, ZeilenForm)
{
    TProtSS p;
    // Single-digit day, month and minute show the padding: 5 March, 14:07:55 becomes "05.03
    // 14:07:55". The year does not appear.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 55));
    EXPECT_EQ(p.zeile(QStringLiteral("SC"), t), QStringLiteral("Rel. 64.0 05.03 14:07:55 SC"));
    TProtSS support(QStringLiteral("Rel. 59.0 "), QStringLiteral("protokoll.dat"));
    EXPECT_EQ(support.zeile(QString(), t), QStringLiteral("Rel. 59.0 05.03 14:07:55 "));
}

TEST(ProtSS, OhneMarkerKeineDatei)
{
    ImOrdner o(true);
    TProtSS p;
    for (int i = 0; i < 5; ++i)
        p.Protokoll(QStringLiteral("IC 1"));
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Inaktiv);
    // A marker made while the program runs has no effect until the next start.
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    p.Protokoll(QStringLiteral("IC 2"));
    EXPECT_TRUE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.dat"))));
    // The marker is the sole file in the folder, so none of the six calls has created a text file.
    EXPECT_EQ(QDir(o.d.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("qdprotokoll.dat")});
}

TEST(ProtSS, VorDemEinstellungsobjektWederSchreibenNochEntscheiden)
{
    ImOrdner o(false);
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    TProtSS p;
    p.Protokoll(QStringLiteral("früh"));
    // While undecided the marker must survive. If this call deleted it, the next one would find
    // none and settle on Inaktiv.
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Unentschieden);
    EXPECT_TRUE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.dat"))));
    EXPECT_FALSE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.txt"))));

    qddata::startSetups();
    p.Protokoll(QStringLiteral("jetzt"));
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);
    EXPECT_FALSE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.dat"))));
    EXPECT_TRUE(inhalt(o.d.file(QStringLiteral("qdprotokoll.txt"))).endsWith(" jetzt\r\n"));
}

TEST(ProtSS, MarkerOhneRuecksichtAufGrossKlein)
{
    ImOrdner o(true);
    // Where file names are case-sensitive, a lookup of the lower-case name would miss this file,
    // and so would a deletion by that name.
    o.d.writeFile(QStringLiteral("QDPROTOKOLL.DAT"), "");
    TProtSS p;
    p.Protokoll(QStringLiteral("x"));
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);
    EXPECT_FALSE(QFileInfo::exists(o.d.file(QStringLiteral("QDPROTOKOLL.DAT"))));
}

TEST(ProtSS, NichtBeschreibbarerOrdnerWeichtInsDatenverzeichnisAus)
{
    ImOrdner o(true);
    const QString gesperrt = o.d.file(QStringLiteral("gesperrt"));
    QDir().mkpath(gesperrt);
    // Entered first, because the branch for root removes the folder and a missing folder can no
    // longer be entered.
    QDir::setCurrent(gesperrt);
    QFile::setPermissions(gesperrt, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(gesperrt).isWritable()) {
        // Running as root: a current folder that no longer exists cannot be written either.
        QFile::setPermissions(gesperrt, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir().rmdir(gesperrt));
    }
    const QString ersatz = TProtSS::ordner();
    EXPECT_EQ(ersatz, QDir::homePath() + QStringLiteral("/.local/share/qardisto/"));
    // The marker must lie in the folder that ordner() returns, since that is where it is looked
    // for. Opening it creates the file but no folder, so success also shows that the folder
    // exists.
    QFile marker(ersatz + QStringLiteral("qdprotokoll.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    TProtSS p;
    p.Protokoll(QStringLiteral("SC"));
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);
    EXPECT_TRUE(QFileInfo::exists(ersatz + QStringLiteral("qdprotokoll.txt")));
    QFile::remove(ersatz + QStringLiteral("qdprotokoll.txt"));
    QDir::setCurrent(o.d.path());
    // Gives the write permission back so that the scratch folder can be cleared away. If the
    // folder was removed above, this call just fails.
    QFile::setPermissions(gesperrt,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ProtSS, EinVerweisOderEineFremdeDateiWirdNichtBeschrieben)
{
    ImOrdner o(true);
    const QString ziel = o.d.writeFile(QStringLiteral("bashrc"), "alias ls='ls'\n");
    // On Unix this makes a symbolic link, so an ordinary open for appending would follow it and
    // change bashrc.
    ASSERT_TRUE(QFile::link(ziel, o.d.file(QStringLiteral("qdprotokoll.txt"))));
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    TProtSS p;
    p.Protokoll(QStringLiteral("Ordner /home/u"));
    // The state tells that the marker was found, not that a line could be written: it is Aktiv
    // although the link was refused.
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);
    EXPECT_EQ(inhalt(ziel), "alias ls='ls'\n");

    // A plain file of another user (only root can make one) is left alone as well.
    const QString fremd = o.d.writeFile(QStringLiteral("fremd.txt"), "x");
    // The offset just yields an owner other than the running user, and -1 leaves the group as it
    // is. Without the right to change owners chown() fails and the two checks are skipped.
    if (::chown(QFile::encodeName(fremd).constData(), ::geteuid() + 4711, uid_t(-1)) == 0) {
        EXPECT_FALSE(TProtSS::haengeAn(fremd, QStringLiteral("SC")));
        EXPECT_EQ(inhalt(fremd), "x");
    }
    // The user's own file takes the line, and a new one is private.
    EXPECT_TRUE(TProtSS::haengeAn(o.d.file(QStringLiteral("neu.txt")), QStringLiteral("SC")));
    EXPECT_EQ(inhalt(o.d.file(QStringLiteral("neu.txt"))), "SC\r\n");
    // In Qt's permission flags 0x0070 stands for the group and 0x0007 for all others, so the mask
    // demands that neither has any access.
    EXPECT_EQ(QFileInfo(o.d.file(QStringLiteral("neu.txt"))).permissions() & 0x0077, 0);
}

TEST(ProtSS, EineFifoAlsProtokolldateiHaeltNichtAuf)
{
    ImOrdner o(true);
    const QString fifo = o.d.file(QStringLiteral("qdprotokoll.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    TProtSS p;
    // Opening a FIFO for writing normally waits until someone reads. A second thread makes the
    // calls, so that the test can notice a hang after five seconds.
    auto lauf = std::async(std::launch::async, [&] {
        p.Protokoll(QStringLiteral("SC"));
        return TProtSS::haengeAn(fifo, QStringLiteral("SC"));
    });
    if (lauf.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Releases the blocked writer so that the test ends.
        const int leser = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        // The thread uses p and fifo by reference and must end before the test returns. The reader
        // stays open until then, as the thread may open the FIFO twice.
        lauf.wait();
        ::close(leser);
        FAIL() << "the protocol waits for a reader of the FIFO";
    }
    EXPECT_FALSE(lauf.get());
    EXPECT_EQ(p.zustand(), TProtSS::Zustand::Aktiv);

    // With a reader attached the FIFO is refused as well: nothing arrives.
    const int leser = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);
    EXPECT_FALSE(TProtSS::haengeAn(fifo, QStringLiteral("SC")));
    char b[8];
    // With nothing written, read() gives 0 if no writer is connected, or -1 if one is but has sent
    // nothing. A positive count would mean that bytes arrived.
    EXPECT_LE(::read(leser, b, sizeof b), 0);
    ::close(leser);
}

TEST(ProtSS, BereichSchreibtNichts)
{
    ImOrdner o(true);
    o.d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    ProtokollBereich(QStringLiteral("Layout"), QStringLiteral("x"));
    // The marker is still there, so this call does not settle the state either; a Protokoll() call
    // would have deleted it.
    EXPECT_TRUE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.dat"))));
    EXPECT_FALSE(QFileInfo::exists(o.d.file(QStringLiteral("qdprotokoll.txt"))));
}

} // namespace

} // namespace protss_test
