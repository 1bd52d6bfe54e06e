// The support centre's commands that write files (the program swap, the packed update, the
// list switches written on leaving) run in a child process of this test program under a disk
// that fails at each point, or are killed there: the state on disk is the old or the new one
// whole (after a kill, once the next start has finished or taken back the run), one German
// message names the cause, and success is never claimed for what failed.
#include "base/Dateidialoge.h"
#include "platform/registry.h"
#include "support/SupportFkt.h"
#include "support/SupportHauptWin.h"
#include "support/supportcenter_hilfe.h"
#include "web/UpdateFkt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/qvBitBtn.h"

#include <algorithm>
#include <functional>

namespace supportplattetest {

using namespace supporttest;

const char *const kOrdner = "QD_SPK_ORDNER";
const char *const kBefehl = "QD_SPK_BEFEHL";
const char *const kSchluesselVar = "QD_SPK_SCHLUESSEL";
// Boxes in the file of a run are separated by this line.
const QByteArray kTrenner = "\n--\n";

void haenge(const QString &datei, const QByteArray &text)
{
    QFile f(datei);
    if (f.open(QIODevice::Append))
        f.write(text);
}

// One command through the window's own buttons, on the installation below the folder the
// parent test gave; boxes, starts and the shown result go to files outside the installation.
TEST(SupportPlatteKind, Lauf)
{
    if (!qEnvironmentVariableIsSet(kOrdner))
        GTEST_SKIP() << "only as the child of the tests below";
    const QString wurzel = qEnvironmentVariable(kOrdner) + "/";
    const QString bin = wurzel + "inst/bin/", daten = wurzel + "inst/daten/", aus = wurzel + "aus/";
    const QByteArray schluessel = QByteArray::fromHex(qgetenv(kSchluesselVar));
    auto s1 = TUpdateFkt::oeffentlicherSchluessel().scoped([schluessel] { return schluessel; });
    auto s2 = TSupportFkt::warte().scoped([](int32_t) {});
    auto s3 = TSupportFkt::starter().scoped([aus](const QString &p, const QStringList &) {
        haenge(aus + "gestartet.txt", p.toUtf8() + "\n");
        return true;
    });
    auto s4 = Tschauptwin::meldung().scoped([aus](const QString &titel, const QString &text) {
        haenge(aus + "boxen.txt", (titel + "|" + text).toUtf8() + kTrenner);
    });
    auto s5 =
        Tschauptwin::datenOrdnerSuche().scoped([daten](const QString &, bool) { return daten; });
    qdplatform::Registry::setStoreFiles(wurzel + "inst/reg/user.ini",
                                        wurzel + "inst/reg/system.ini");
    FileShellOperations::setFileChooser([wurzel](FileChoice &c) {
        c.fileName = wurzel + "qd6proupdexe.zip";
        return true;
    });
    const QString befehl = qEnvironmentVariable(kBefehl);
    Tschauptwin w;
    const QString quelle = daten + "Update/260101120000/";
    if (befehl == "zweiordner")
        w.FormCreate({quelle, bin}, quelle);
    else
        w.FormCreate({}, bin);
    QString ergebnis;
    if (befehl == "zweiordner") {
        // The timer's ticks, then the move.
        for (int i = 0; i <= Tschauptwin::kTimerTicks; ++i)
            w.timerupdateTimer();
    } else if (befehl == "tausch") {
        w.btnupdatestart->click();
        ergebnis = w.lgefunden->text();
    } else if (befehl == "zip") {
        w.qvBitBtn14->click();
        w.btnupdate2->click();
        ergebnis = w.lupdatebeendet->text() +
                   (w.btnupdate2->isEnabled() ? QString() : QStringLiteral(" (gesperrt)"));
    } else if (befehl == "ende" || befehl == "endevx") {
        w.show();
        w.checklistldw->item(0)->setCheckState(Qt::Unchecked);
        w.checklistldw->item(3)->setCheckState(Qt::Unchecked);
        w.findChild<TqvBitBtn *>(befehl == "ende" ? "btnende" : "btnendevx")->click();
        ergebnis = w.isVisible() ? "offen" : "zu";
    } else if (befehl == "schliessen") {
        w.show();
        w.findChild<TqvBitBtn *>("btnende")->click();
        ergebnis = w.isVisible() ? "offen" : "zu";
    }
    FileShellOperations::setFileChooser({});
    haenge(aus + "ergebnis.txt", ergebnis.toUtf8());
}

// What a child run left.
struct Lauf
{
    bool gekillt = false;
    int code = -1;
    QStringList boxen;
    QString ergebnis;
    QString fehlerausgabe;
};

// The ways the disk fails or the process dies: faultshim's variables.
struct Stelle
{
    QString name;
    QMap<QString, QString> env;
    bool toeten = false;
};

class SupportPlatte : public ::testing::Test
{
protected:
    // A fresh installation for the command: the program, a signed new one, a signed packed
    // update with three files, an empty settings store.
    QString richteEin(const QString &name)
    {
        const QString w = tmp.path() + "/" + name + QString::number(++nummer);
        for (const QString &d :
             {w + "/inst/bin", w + "/inst/daten/Update", w + "/inst/reg", w + "/aus"})
            EXPECT_TRUE(QDir().mkpath(d));
        EXPECT_TRUE(schreibe(w + "/inst/bin/qardisto", kAlt, true));
        // Another value of the settings store, which no command may lose.
        EXPECT_TRUE(
            schreibe(w + "/inst/reg/user.ini", "[Software]\nBrisko\\Qardisto\\6\\Wichtig=42\n"));
        EXPECT_TRUE(QDir().mkpath(w + "/inst/bin/plugins") &&
                    schreibe(w + "/inst/bin/plugins/a.so", "ALT-A"));
        EXPECT_TRUE(schreibeSigniert(key, w + "/inst/daten/Update/qardisto.neu", kNeu, true));
        const QString zip = w + "/qd6proupdexe.zip";
        const QByteArray z = baueZip(zip, zipEintraege());
        EXPECT_TRUE(schreibe(zip + ".sig", key.manifest("qd6proupdexe.zip", z)));
        return w;
    }
    static QList<ZipEintrag> zipEintraege()
    {
        return {{"plugins/a.so", QByteArray(150000, 'a')},
                {"lib/b.so", QByteArray(150000, 'b')},
                {"hilfe.txt", "neu"},
                {"Daten/hinweis.txt", "daten neu"}};
    }

    Lauf starte(const QString &wurzel, const QString &befehl, const Stelle &s)
    {
        QFile::remove(wurzel + "/aus/boxen.txt");
        QFile::remove(wurzel + "/aus/ergebnis.txt");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOrdner, wurzel);
        env.insert(kBefehl, befehl);
        env.insert(kSchluesselVar, QString::fromLatin1(key.oeffentlich().toHex()));
        env.insert("LD_PRELOAD", QStringLiteral(QD_FAULTSHIM));
        // A sanitizer runtime wants to load first; the shim only wraps libc's file calls.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        for (auto it = s.env.cbegin(); it != s.env.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SupportPlatteKind.Lauf"});
        Lauf l;
        if (!p.waitForStarted(60000) || !p.waitForFinished(600000))
            return l;
        l.gekillt = p.exitStatus() == QProcess::CrashExit;
        l.code = p.exitCode();
        l.fehlerausgabe = QString::fromUtf8(p.readAllStandardError());
        const QByteArray b = lies(wurzel + "/aus/boxen.txt");
        for (const QString &t :
             QString::fromUtf8(b).split(QString::fromUtf8(kTrenner), Qt::SkipEmptyParts))
            l.boxen << t;
        l.ergebnis = QString::fromUtf8(lies(wurzel + "/aus/ergebnis.txt"));
        return l;
    }

    // The calls of a sound run: writes, fsyncs and renames on the installation.
    QMap<QString, int> zaehle(const QString &befehl,
                              const std::function<QString()> &einrichten = {})
    {
        QMap<QString, int> n;
        for (const char *fn : {"writefsync", "rename"}) {
            const QString w = einrichten ? einrichten() : richteEin(befehl);
            const QString spur = w + "/aus/spur.txt";
            const Lauf l = starte(w, befehl,
                                  {"Spur",
                                   {{"QD_FAIL_FN", fn},
                                    {"QD_FAIL_N", "0"},
                                    {"QD_FAIL_TRACE", "1"},
                                    {"QD_FAIL_LOG", spur},
                                    {"QD_FAIL_PATH", "/inst/"}}});
            EXPECT_EQ(l.code, 0) << l.fehlerausgabe.toStdString();
            EXPECT_TRUE(l.boxen.isEmpty()) << l.boxen.join('\n').toStdString();
            for (const QByteArray &z : lies(spur).split('\n'))
                if (z.startsWith("CALL "))
                    ++n[QString::fromLatin1(z.split(' ').value(1))];
        }
        return n;
    }

    // einmal: each rename also fails alone, the disk sound before and after it.
    static QList<Stelle> stellen(const QMap<QString, int> &n, bool einmal = false)
    {
        const auto fail = [](const QString &fn, int nr, const char *errnoName) {
            return QMap<QString, QString>{{"QD_FAIL_FN", fn},
                                          {"QD_FAIL_N", QString::number(std::max(1, nr))},
                                          {"QD_FAIL_ERRNO", errnoName},
                                          {"QD_FAIL_PATH", "/inst/"}};
        };
        const auto kill = [](const QString &fn, int nr) {
            return QMap<QString, QString>{{"QD_KILL_FN", fn},
                                          {"QD_KILL_N", QString::number(std::max(1, nr))},
                                          {"QD_KILL_PATH", "/inst/"}};
        };
        const int schreiben = n.value("write") + n.value("fsync");
        QList<Stelle> r = {
            {"erstes Schreiben, voll", fail("write", 1, "ENOSPC")},
            {"erstes Schreiben, EIO", fail("write", 1, "EIO")},
            {"erstes fsync", fail("fsync", 1, "EIO")},
            {"letztes fsync", fail("fsync", n.value("fsync"), "EIO")},
            {"ab 25 %", fail("writefsync", schreiben / 4, "ENOSPC")},
            {"ab 50 %", fail("writefsync", schreiben / 2, "EIO")},
            {"ab 75 %", fail("writefsync", schreiben * 3 / 4, "ENOSPC")},
            {"kill erstes Schreiben", kill("write", 1), true},
            {"kill halbe Schreibzugriffe", kill("write", n.value("write") / 2), true},
            {"kill letztes Schreiben", kill("write", n.value("write")), true},
        };
        for (int i = 1; i <= n.value("rename"); ++i) {
            r << Stelle{"rename " + QString::number(i), fail("rename", i, "EIO")};
            r << Stelle{"kill rename " + QString::number(i), kill("rename", i), true};
            if (einmal) {
                QMap<QString, QString> env = fail("rename", i, "EIO");
                env.insert("QD_FAIL_COUNT", "1");
                r << Stelle{"rename " + QString::number(i) + " einmal", env};
            }
        }
        return r;
    }

    // One message that says the command failed and names its cause in German, without the
    // system's own words.
    static void eineDeutscheMeldung(const Lauf &l, const QString &titel)
    {
        ASSERT_EQ(l.boxen.size(), 1) << l.boxen.join("\n##\n").toStdString();
        const QString &b = l.boxen.first();
        EXPECT_TRUE(b.startsWith(titel)) << b.toStdString();
        bool grund = false;
        for (const char *g :
             {"(der Datenträger ist voll)", "Der Datenträger ist voll.",
              "Lese- oder Schreibfehler des Datenträgers"})
            grund = grund || b.contains(QString::fromUtf8(g));
        EXPECT_TRUE(grund) << b.toStdString();
        for (const char *os : {"No space", "Input/output", "Kein freier Speicherplatz",
                               "Eingabe-/Ausgabefehler", "errno"})
            EXPECT_FALSE(b.contains(QLatin1String(os))) << b.toStdString();
    }

    // A run that failed says so once: nothing was changed, or (the disk refusing to put the old
    // files back) the next start takes it back, which then says so once more.
    void gescheitert(const QString &w, const Lauf &l)
    {
        eineDeutscheMeldung(l, "Das Update ist fehlgeschlagen.");
        const QString box = l.boxen.value(0);
        if (box.contains("unverändert"))
            return;
        EXPECT_TRUE(box.contains("nächsten Start")) << box.toStdString();
        naechsterStart(w);
    }

    // Names a run leaves beside the files it puts in place; none may stay once it is over.
    static QStringList reste(const QString &ordner)
    {
        QStringList r;
        QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString n = it.next();
            if (n.contains(".qdneu") || n.contains(".qdalt") || n.contains(".qdupdate") ||
                n.contains(".qdtmp") || n.contains(".qdzurueck"))
                r << n;
        }
        return r;
    }

    // After a kill: the next start of the support centre from the program folder finishes or
    // takes back what the run left, and says so once when it left anything.
    Lauf naechsterStart(const QString &w)
    {
        const QString bin = w + "/inst/bin/";
        // A run that had begun to stage files left its list or its journal.
        const bool begonnen = QFileInfo::exists(bin + ".qdupdate.bereit") ||
                              QFileInfo::exists(bin + ".qdupdate.journal");
        const Lauf l = starte(w, "start", {"gesund", {}});
        EXPECT_EQ(l.code, 0) << l.fehlerausgabe.toStdString();
        EXPECT_EQ(l.boxen.size(), begonnen ? 1 : 0) << l.boxen.join('\n').toStdString();
        EXPECT_TRUE(reste(bin).isEmpty()) << reste(bin).join(' ').toStdString();
        // The data folder's files too; the update folder below it only holds what was unpacked.
        for (const QString &r : reste(w + "/inst/daten"))
            EXPECT_TRUE(r.contains("/Update/")) << r.toStdString();
        return l;
    }

    QTemporaryDir tmp;
    Schluessel key;
    int nummer = 0;
    const QByteArray kAlt = QByteArray(200000, 'A');
    const QByteArray kNeu = QByteArray(200000, 'N');
};

TEST_F(SupportPlatte, TheSwapLeavesTheOldOrTheNewProgramWholeAndSaysWhyOnce)
{
    const QMap<QString, int> n = zaehle("tausch");
    ASSERT_GT(n.value("write"), 2);
    ASSERT_GE(n.value("rename"), 1);
    for (const Stelle &s : stellen(n)) {
        SCOPED_TRACE(s.name.toStdString());
        const QString w = richteEin("tausch");
        const Lauf l = starte(w, "tausch", s);
        ASSERT_EQ(l.gekillt, s.toeten) << l.fehlerausgabe.toStdString();
        const QString prog = w + "/inst/bin/qardisto";
        const QByteArray jetzt = lies(prog);
        EXPECT_TRUE(jetzt == kAlt || jetzt == kNeu) << jetzt.size();
        EXPECT_TRUE(QFileInfo(prog).isExecutable());
        if (jetzt == kAlt) {
            // The new program waits for the next try.
            EXPECT_EQ(lies(w + "/inst/daten/Update/qardisto.neu"), kNeu);
        }
        if (s.toeten)
            continue;
        if (jetzt == kNeu) {
            EXPECT_TRUE(l.boxen.isEmpty()) << l.boxen.join('\n').toStdString();
            EXPECT_EQ(l.ergebnis, "Update beendet");
        } else {
            EXPECT_NE(l.ergebnis, "Update beendet");
            eineDeutscheMeldung(l, "Das Update ist fehlgeschlagen.");
        }
    }
}

TEST_F(SupportPlatte, APackedUpdateGoesInWholeOrNotAtAllAndTheSameFileCanBeTriedAgain)
{
    const QMap<QString, int> n = zaehle("zip");
    ASSERT_GT(n.value("write"), 3);
    ASSERT_GE(n.value("rename"), 5);
    const auto neuDa = [](const QString &bin) {
        return lies(bin + "plugins/a.so") == QByteArray(150000, 'a') &&
               lies(bin + "lib/b.so") == QByteArray(150000, 'b') &&
               lies(bin + "hilfe.txt") == "neu" &&
               lies(bin + "../daten/hinweis.txt") == "daten neu";
    };
    const auto altDa = [](const QString &bin) {
        return lies(bin + "plugins/a.so") == "ALT-A" && !QFileInfo::exists(bin + "lib/b.so") &&
               !QFileInfo::exists(bin + "hilfe.txt") &&
               !QFileInfo::exists(bin + "../daten/hinweis.txt");
    };
    for (const Stelle &s : stellen(n, true)) {
        SCOPED_TRACE(s.name.toStdString());
        const QString w = richteEin("zip");
        const QString bin = w + "/inst/bin/";
        const Lauf l = starte(w, "zip", s);
        ASSERT_EQ(l.gekillt, s.toeten) << l.fehlerausgabe.toStdString();
        EXPECT_EQ(lies(bin + "qardisto"), kAlt);
        if (s.toeten) {
            naechsterStart(w);
        } else if (l.ergebnis == "Update beendet (gesperrt)") {
            EXPECT_TRUE(l.boxen.isEmpty()) << l.boxen.join('\n').toStdString();
        } else {
            // The same file may be tried again at once.
            EXPECT_EQ(l.ergebnis, "Das Update ist fehlgeschlagen.");
            gescheitert(w, l);
        }
        // Never part of it: the old files or the new ones, each whole.
        EXPECT_TRUE(neuDa(bin) != altDa(bin));
        EXPECT_TRUE(reste(bin).isEmpty()) << reste(bin).join(' ').toStdString();
        if (altDa(bin)) {
            EXPECT_NE(l.ergebnis, "Update beendet (gesperrt)");
            const Lauf nochmal = starte(w, "zip", {"gesund", {}});
            EXPECT_EQ(nochmal.ergebnis, "Update beendet (gesperrt)")
                << nochmal.boxen.join('\n').toStdString();
            EXPECT_TRUE(neuDa(bin));
        }
    }
}

TEST_F(SupportPlatte, ListSwitchesThatCannotBeStoredAreSaidAndTheWindowStays)
{
    // "Beenden" and "Beenden und Qardisto starten" both write the switches.
    for (const QString befehl : {"ende", "endevx"}) {
        const QMap<QString, int> n = zaehle(befehl);
        ASSERT_GE(n.value("rename"), 1);
        for (const Stelle &s : stellen(n)) {
            SCOPED_TRACE((befehl + ": " + s.name).toStdString());
            const QString w = richteEin(befehl);
            const Lauf l = starte(w, befehl, s);
            ASSERT_EQ(l.gekillt, s.toeten) << l.fehlerausgabe.toStdString();
            // The store is whole: the other value kept, each switch unset or the new value.
            QSettings ini(w + "/inst/reg/user.ini", QSettings::IniFormat);
            EXPECT_EQ(ini.status(), QSettings::NoError);
            EXPECT_EQ(ini.value("Software/Brisko/Qardisto/6/Wichtig").toString(), "42");
            QStringList werte;
            for (const QString &k : ini.allKeys()) {
                if (!k.contains("ldw"))
                    continue;
                werte << k + "=" + ini.value(k).toString();
                EXPECT_EQ(ini.value(k).toString(), "1") << k.toStdString();
            }
            if (s.toeten)
                continue;
            const QByteArray start = lies(w + "/aus/gestartet.txt").trimmed();
            if (l.ergebnis == "zu") {
                EXPECT_TRUE(l.boxen.isEmpty()) << l.boxen.join('\n').toStdString();
                EXPECT_EQ(werte.size(), 2) << werte.join(' ').toStdString();
                EXPECT_EQ(start,
                          befehl == "endevx" ? (w + "/inst/bin/qardisto").toUtf8() : QByteArray());
            } else {
                // The window stays with the ticks for another try; nothing is started.
                EXPECT_EQ(l.ergebnis, "offen");
                EXPECT_TRUE(start.isEmpty());
                eineDeutscheMeldung(l, "Nicht alle Schalter unter „Spezial“ wurden gespeichert.");
            }
        }
    }
}

TEST_F(SupportPlatte, ATwoFolderUpdateGoesInWholeOrNotAtAllAndLosesNoFile)
{
    // Two files are added, one replaces the program folder's own.
    const QList<QPair<QString, QByteArray>> dateien = {
        {"qdsupport", "NEUER SUPPORT"}, {"a.so", QByteArray(150000, 'a')}, {"b.txt", "b"}};
    const auto einrichten = [&] {
        const QString w = richteEin("zweiordner");
        const QString q = w + "/inst/daten/Update/260101120000/";
        EXPECT_TRUE(QDir().mkpath(q));
        for (const auto &[name, inhalt] : dateien)
            EXPECT_TRUE(schreibe(q + name, inhalt, name == "qdsupport"));
        EXPECT_TRUE(schreibe(w + "/inst/bin/b.txt", "ALT-B"));
        return w;
    };
    // The old files or the new ones, each whole; nothing lost. True for the new ones.
    const auto ganz = [&](const QString &w) {
        const QString q = w + "/inst/daten/Update/260101120000/", bin = w + "/inst/bin/";
        bool neu = true;
        for (const auto &[name, inhalt] : dateien)
            neu = neu && lies(bin + name) == inhalt;
        const bool alt = lies(bin + "b.txt") == "ALT-B" && !QFileInfo::exists(bin + "a.so") &&
                         !QFileInfo::exists(bin + "qdsupport");
        EXPECT_TRUE(neu != alt);
        EXPECT_TRUE(reste(bin).isEmpty()) << reste(bin).join(' ').toStdString();
        // What did not go in still waits whole in the update folder.
        if (alt) {
            for (const auto &[name, inhalt] : dateien)
                EXPECT_EQ(lies(q + name), inhalt) << name.toStdString();
        }
        return neu;
    };
    const QMap<QString, int> n = zaehle("zweiordner", einrichten);
    ASSERT_GE(n.value("rename"), int(dateien.size()));
    for (const Stelle &s : stellen(n, true)) {
        // A move by renames alone has no write to fail.
        if (n.value("write") == 0 &&
            s.env.value("QD_FAIL_FN", s.env.value("QD_KILL_FN")) != "rename")
            continue;
        SCOPED_TRACE(s.name.toStdString());
        const QString w = einrichten();
        const QString q = w + "/inst/daten/Update/260101120000/", bin = w + "/inst/bin/";
        const Lauf l = starte(w, "zweiordner", s);
        ASSERT_EQ(l.gekillt, s.toeten) << l.fehlerausgabe.toStdString();
        if (s.toeten)
            naechsterStart(w);
        else if (!l.boxen.isEmpty())
            gescheitert(w, l);
        const bool neu = ganz(w);
        if (s.toeten)
            continue;
        const QByteArray start = lies(w + "/aus/gestartet.txt").trimmed();
        if (neu) {
            EXPECT_TRUE(l.boxen.isEmpty()) << l.boxen.join('\n').toStdString();
            EXPECT_EQ(start, (bin + "qdsupport").toUtf8());
        } else {
            // Said once (above); the program starts as it is instead of a swap.
            EXPECT_FALSE(l.boxen.isEmpty());
            EXPECT_EQ(start, (bin + "qardisto").toUtf8());
        }
    }
    // Killed at each removal, up to the last ones that drop the old files' second names and
    // the journal after every swap was done: the next start finishes such a run.
    int fertig = 0;
    for (int i = 1; i < 100; ++i) {
        SCOPED_TRACE("kill unlink " + std::to_string(i));
        const QString w = einrichten();
        const Lauf l = starte(w, "zweiordner",
                              {"kill unlink",
                               {{"QD_KILL_FN", "unlink"},
                                {"QD_KILL_N", QString::number(i)},
                                {"QD_KILL_PATH", "/inst/"}},
                               true});
        if (!l.gekillt)
            break;
        const Lauf danach = naechsterStart(w);
        if (ganz(w) && danach.boxen.value(0).contains("abgeschlossen"))
            ++fertig;
    }
    EXPECT_GT(fertig, 0);
    // Killed at each rename and handed over again as the main program does: the new run first
    // finishes or takes back the one cut off (said once), then puts the update in whole.
    for (int i = 1; i <= n.value("rename"); ++i) {
        SCOPED_TRACE("kill rename " + std::to_string(i) + ", erneut");
        const QString w = einrichten();
        const QString bin = w + "/inst/bin/";
        const Lauf l = starte(w, "zweiordner",
                              {"kill rename",
                               {{"QD_KILL_FN", "rename"},
                                {"QD_KILL_N", QString::number(i)},
                                {"QD_KILL_PATH", "/inst/"}},
                               true});
        ASSERT_TRUE(l.gekillt);
        const bool begonnen = QFileInfo::exists(bin + ".qdupdate.bereit") ||
                              QFileInfo::exists(bin + ".qdupdate.journal");
        QFile::remove(w + "/aus/gestartet.txt");
        const Lauf erneut = starte(w, "zweiordner", {"gesund", {}});
        EXPECT_EQ(erneut.boxen.size(), begonnen ? 1 : 0) << erneut.boxen.join('\n').toStdString();
        EXPECT_TRUE(ganz(w));
        EXPECT_EQ(lies(w + "/aus/gestartet.txt").trimmed(), (bin + "qdsupport").toUtf8());
    }
}
TEST_F(SupportPlatte, ANewSupportCentreThatCannotTakeOverIsSaidAndWaitsForTheNextClose)
{
    const auto mitNeuemSupport = [this] {
        const QString w = richteEin("schliessen");
        EXPECT_TRUE(schreibe(w + "/inst/bin/qdsupport", "ALTER SUPPORT", true));
        EXPECT_TRUE(schreibe(w + "/inst/bin/qdsupport.neu", "NEUER SUPPORT", true));
        return w;
    };
    const QString g = mitNeuemSupport();
    const Lauf gesund = starte(g, "schliessen", {"gesund", {}});
    EXPECT_TRUE(gesund.boxen.isEmpty()) << gesund.boxen.join('\n').toStdString();
    EXPECT_EQ(lies(g + "/inst/bin/qdsupport"), "NEUER SUPPORT");
    for (const Stelle &s :
         {Stelle{"rename voll",
                 {{"QD_FAIL_FN", "rename"},
                  {"QD_FAIL_N", "1"},
                  {"QD_FAIL_ERRNO", "ENOSPC"},
                  {"QD_FAIL_PATH", "/inst/"}}},
          Stelle{"rename EIO",
                 {{"QD_FAIL_FN", "rename"},
                  {"QD_FAIL_N", "1"},
                  {"QD_FAIL_ERRNO", "EIO"},
                  {"QD_FAIL_PATH", "/inst/"}}},
          Stelle{"kill rename",
                 {{"QD_KILL_FN", "rename"}, {"QD_KILL_N", "1"}, {"QD_KILL_PATH", "/inst/"}},
                 true}}) {
        SCOPED_TRACE(s.name.toStdString());
        const QString w = mitNeuemSupport();
        const Lauf l = starte(w, "schliessen", s);
        ASSERT_EQ(l.gekillt, s.toeten) << l.fehlerausgabe.toStdString();
        // The old support centre whole, the new one still waiting.
        EXPECT_EQ(lies(w + "/inst/bin/qdsupport"), "ALTER SUPPORT");
        EXPECT_EQ(lies(w + "/inst/bin/qdsupport.neu"), "NEUER SUPPORT");
        if (!s.toeten)
            eineDeutscheMeldung(l, "Das neue Supportcenter wurde nicht übernommen.");
    }
}

} // namespace supportplattetest
