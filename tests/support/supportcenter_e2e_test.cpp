// The built support centre run as its own process from another current folder on a temporary
// installation: swap, refusal of a tampered program and the two-folder hand-over.
#include "support/supportcenter_hilfe.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace supportcentere2e {

using namespace supporttest;

// A program that notes its start: its text and the folder it was started in.
QByteArray programm(const char *text)
{
    return QByteArray("#!/bin/sh\necho \"") + text + "\" >> \"$(dirname \"$0\")/gestartet.txt\"\n";
}

class Lauf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        bin = tmp.path() + "/inst/bin/";
        home = tmp.path() + "/home/";
        daten = home + "Documents/Ovadex VQ/Qardisto/";
        anderswo = tmp.path() + "/anderswo/";
        for (const QString &d : {bin, daten + "Update", anderswo + "Update"})
            ASSERT_TRUE(QDir().mkpath(d));
        ASSERT_TRUE(schreibe(daten + "daten.db", ""));
        ASSERT_TRUE(schreibe(bin + "qardisto", programm("ALT"), true));
        // Decoys in the current folder: nothing may be taken from there.
        ASSERT_TRUE(schreibe(anderswo + "qardisto", programm("FALSCH"), true));
        ASSERT_TRUE(schreibeSigniert(key, anderswo + "Update/qardisto.neu", programm("FALSCH")));
    }

    static bool kopiereProgramm(const QString &von, const QString &nach)
    {
        QFile::remove(nach);
        return QFile::copy(von, nach) &&
               QFile::setPermissions(nach, QFileInfo(von).permissions() | QFile::ExeOwner);
    }

    void starte(QProcess &p, const QString &exe, const QStringList &argumente)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + ".config");
        env.insert("XDG_DATA_HOME", home + ".local/share");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QD_TEST_UPDATE_KEY", QString::fromLatin1(key.oeffentlich().toHex()));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(anderswo);
        p.start(exe, argumente);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Waits until a started program has noted its start.
    QByteArray gestartet(int ms = 10000) const
    {
        QDeadlineTimer frist(ms);
        while (!frist.hasExpired() && !QFile::exists(bin + "gestartet.txt"))
            QThread::msleep(50);
        QThread::msleep(100);
        return lies(bin + "gestartet.txt").trimmed();
    }

    QTemporaryDir tmp;
    QString bin, home, daten, anderswo;
    Schluessel key;
};

TEST_F(Lauf, AutoSwapsTheSignedProgramAndStartsIt)
{
    ASSERT_TRUE(kopiereProgramm(QD_SUPPORT_TESTSCHLUESSEL_EXE, bin + "qdsupport"));
    ASSERT_TRUE(schreibeSigniert(key, daten + "Update/qardisto.neu", programm("NEU")));
    QProcess p;
    starte(p, bin + "qdsupport", {"auto"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(lies(bin + "qardisto"), programm("NEU"));
    EXPECT_TRUE(QFileInfo(bin + "qardisto").isExecutable());
    EXPECT_EQ(lies(daten + "Update/qardisto.alt"), programm("ALT"));
    EXPECT_FALSE(QFile::exists(daten + "Update/qardisto.neu"));
    EXPECT_EQ(gestartet(), "NEU");
    EXPECT_EQ(lies(anderswo + "qardisto"), programm("FALSCH"));
    EXPECT_TRUE(QFile::exists(anderswo + "Update/qardisto.neu"));
}

TEST_F(Lauf, TamperedProgramIsRefusedAndTheOldOneStarted)
{
    ASSERT_TRUE(kopiereProgramm(QD_SUPPORT_TESTSCHLUESSEL_EXE, bin + "qdsupport"));
    ASSERT_TRUE(schreibeSigniert(key, daten + "Update/qardisto.neu", programm("NEU")));
    ASSERT_TRUE(schreibe(daten + "Update/qardisto.neu", programm("BOESE")));
    QProcess p;
    starte(p, bin + "qdsupport", {"auto"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString fehler = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(fehler.contains("Das Update ist fehlgeschlagen.")) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains("Signatur")) << fehler.toStdString();
    EXPECT_EQ(lies(bin + "qardisto"), programm("ALT"));
    EXPECT_TRUE(QFile::exists(daten + "Update/qardisto.neu"));
    EXPECT_EQ(gestartet(), "ALT");
}

TEST_F(Lauf, TheShippedProgramRefusesAProgramNotSignedByTheMaker)
{
    // The program as built carries the maker's key: the tests' signature does not count. Its
    // message box waits for the user, so the test ends it once the failure is reported.
    ASSERT_TRUE(kopiereProgramm(QD_SUPPORT_EXE, bin + "qdsupport"));
    ASSERT_TRUE(schreibeSigniert(key, daten + "Update/qardisto.neu", programm("NEU")));
    QProcess p;
    starte(p, bin + "qdsupport", {"auto"});
    QString fehler;
    QDeadlineTimer frist(60000);
    while (!frist.hasExpired() && !fehler.contains("fehlgeschlagen") &&
           p.state() == QProcess::Running) {
        p.waitForReadyRead(500);
        fehler += QString::fromUtf8(p.readAllStandardError());
    }
    p.kill();
    p.waitForFinished(5000);
    EXPECT_TRUE(fehler.contains("Die Signatur des neuen Programms ist ungültig"))
        << fehler.toStdString();
    EXPECT_EQ(lies(bin + "qardisto"), programm("ALT"));
    EXPECT_FALSE(QFile::exists(daten + "Update/qardisto.alt"));
    EXPECT_FALSE(QFile::exists(bin + "gestartet.txt"));
}

TEST_F(Lauf, TwoFoldersMoveTheUpdateInThenTheNewSupportCentreSwaps)
{
    const QString datiert = daten + "Update/260101120000/";
    ASSERT_TRUE(QDir().mkpath(datiert));
    ASSERT_TRUE(kopiereProgramm(QD_SUPPORT_TESTSCHLUESSEL_EXE, datiert + "qdsupport"));
    ASSERT_TRUE(schreibe(datiert + "neu.txt", "n"));
    ASSERT_TRUE(schreibe(bin + "qdsupport", "ALTER SUPPORT", true));
    ASSERT_TRUE(schreibeSigniert(key, daten + "Update/qardisto.neu", programm("NEU")));
    QProcess p;
    starte(p, datiert + "qdsupport", {datiert, bin});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(lies(bin + "neu.txt"), "n");
    EXPECT_FALSE(QFileInfo::exists(datiert));
    // The moved support centre runs on its own and swaps in the new program.
    EXPECT_EQ(gestartet(30000), "NEU");
    EXPECT_EQ(lies(bin + "qardisto"), programm("NEU"));
}

} // namespace supportcentere2e
