// The support centre: start modes, folders, program swap, the two-folder move, the packed
// update and the window's start modes and timer.
#include "base/Dateidialoge.h"
#include "support/SupportFkt.h"
#include "support/SupportHauptWin.h"
#include "support/SupportStart.h"
#include "support/supportcenter_hilfe.h"
#include "web/UpdateFkt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sqlite3.h>

#include "ui/qvBitBtn.h"

namespace supportcentertest {

using namespace supporttest;

// ---------------------------------------------------------------- start modes

TEST(SupportStart, CommandLinesGiveTheirModes)
{
    struct Fall
    {
        QStringList argumente;
        enumSupportStart modus;
        QString quelle, ziel;
    };
    const Fall faelle[] = {
        {{}, enumSupportStart::Manuell, {}, {}},
        {{""}, enumSupportStart::Manuell, {}, {}},
        {{"auto"}, enumSupportStart::Auto, {}, {}},
        {{"auto", "/x/"}, enumSupportStart::Auto, {}, {}},
        {{"/d/Update/2601/", "/opt/qd/bin/"},
         enumSupportStart::ZweiOrdner,
         "/d/Update/2601/",
         "/opt/qd/bin/"},
        {{"/d/Update/2601", "/opt/qd/bin"},
         enumSupportStart::ZweiOrdner,
         "/d/Update/2601/",
         "/opt/qd/bin/"},
        // Another case of "auto" is a folder, and a relative one is refused, not resolved
        // against the current folder.
        {{"Auto"}, enumSupportStart::Ungueltig, "Auto/", ""},
        {{"Auto", "/opt/qd/bin/"}, enumSupportStart::Ungueltig, "Auto/", "/opt/qd/bin/"},
        {{"/d/Update/", "bin/"}, enumSupportStart::Ungueltig, "/d/Update/", "bin/"},
        {{"/d/Update/"}, enumSupportStart::Ungueltig, "/d/Update/", ""},
        {{"/opt/qd/bin", "/opt/qd/bin/"},
         enumSupportStart::Ungueltig,
         "/opt/qd/bin/",
         "/opt/qd/bin/"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.argumente.join(QLatin1Char('|')).toStdString());
        const TSupportStart s = BestimmeStartModus(f.argumente);
        EXPECT_EQ(s.modus, f.modus);
        EXPECT_EQ(s.UpdateFehlerDir, f.quelle);
        EXPECT_EQ(s.UpdateZielDir, f.ziel);
        EXPECT_EQ(s.fehler.isEmpty(), f.modus != enumSupportStart::Ungueltig);
    }
}

TEST(SupportStart, FoldersComeFromTheProgramAndDataFolders)
{
    const TSupportOrdner o =
        BildeSupportOrdner("/opt/qd/bin", "/home/u/Qardisto", "Update\\", "temp/");
    EXPECT_EQ(o.ProgDir, "/opt/qd/bin/");
    EXPECT_EQ(o.sdirupdate, "/home/u/Qardisto/Update/");
    EXPECT_EQ(o.sdirprogupdate, "/opt/qd/bin/Update/");
    EXPECT_EQ(o.sdirtemp, "/home/u/Qardisto/temp/");
    const TSupportOrdner absolut = BildeSupportOrdner("/p/", "/d/", "/srv/upd", "/tmp/t");
    EXPECT_EQ(absolut.sdirupdate, "/srv/upd/");
    EXPECT_EQ(absolut.sdirprogupdate, "/srv/upd/");
    // Without a data folder nothing lies below it.
    const TSupportOrdner ohne = BildeSupportOrdner("/p/", "", "Update/", "temp/");
    EXPECT_TRUE(ohne.sdirupdate.isEmpty());
    EXPECT_EQ(ohne.sdirprogupdate, "/p/Update/");
}

// ---------------------------------------------------------------- a program folder

class Installation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + "/bin/";
        daten = tmp.path() + "/daten/";
        ASSERT_TRUE(QDir().mkpath(prog) && QDir().mkpath(daten + "Update"));
        ASSERT_TRUE(schreibe(prog + "qardisto", "ALT", true));
        o = BildeSupportOrdner(prog, daten, "Update/", "temp/");
    }
    QTemporaryDir tmp;
    QString prog, daten;
    TSupportOrdner o;
    Schluessel key;
    decltype(TUpdateFkt::oeffentlicherSchluessel().scoped({})) schluessel =
        TUpdateFkt::oeffentlicherSchluessel().scoped([this] { return key.oeffentlich(); });
    int warten = 0;
    decltype(TSupportFkt::warte().scoped({})) warteZaehler =
        TSupportFkt::warte().scoped([this](int32_t) { ++warten; });
};

TEST_F(Installation, TheNewProgramIsFoundByOneRule)
{
    EXPECT_TRUE(FindeNeuesProgramm(o).isEmpty());
    ASSERT_TRUE(QDir().mkpath(o.sdirprogupdate));
    schreibe(o.sdirprogupdate + "qardisto.neu", "P");
    EXPECT_EQ(FindeNeuesProgramm(o), o.sdirprogupdate + "qardisto.neu");
    schreibe(o.sdirupdate + "qardisto.neu", "D");
    EXPECT_EQ(FindeNeuesProgramm(o), o.sdirupdate + "qardisto.neu");
}

TEST_F(Installation, SignedProgramIsSwappedInAndTheOldOneKept)
{
    // Only below the program folder's update folder.
    ASSERT_TRUE(QDir().mkpath(o.sdirprogupdate));
    ASSERT_TRUE(schreibeSigniert(key, o.sdirprogupdate + "qardisto.neu", "NEU1"));
    QString fehler;
    ASSERT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::OK) << fehler.toStdString();
    EXPECT_EQ(lies(prog + "qardisto"), "NEU1");
    EXPECT_TRUE(QFileInfo(prog + "qardisto").isExecutable());
    EXPECT_EQ(lies(o.sdirupdate + "qardisto.alt"), "ALT");
    EXPECT_FALSE(QFile::exists(o.sdirprogupdate + "qardisto.neu"));
    EXPECT_FALSE(QFile::exists(o.sdirprogupdate + "qardisto.neu.sig"));
    EXPECT_TRUE(QDir(prog).entryList(QDir::Hidden | QDir::Files).contains("qardisto"));
    EXPECT_EQ(QDir(prog).entryList(QDir::Hidden | QDir::Files).size(), 1); // no work file left

    // A second swap replaces the kept copy.
    ASSERT_TRUE(schreibeSigniert(key, o.sdirupdate + "qardisto.neu", "NEU2"));
    ASSERT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::OK);
    EXPECT_EQ(lies(prog + "qardisto"), "NEU2");
    EXPECT_EQ(lies(o.sdirupdate + "qardisto.alt"), "NEU1");
    EXPECT_EQ(warten, 0);
}

TEST_F(Installation, TamperedOrUnsignedProgramIsRefusedAndNothingChanges)
{
    struct Fall
    {
        const char *name;
        bool signieren;
        QByteArray nachher; // written after signing: a changed file
    };
    const Fall faelle[] = {{"manipuliert", true, "NEU-BOESE"}, {"unsigniert", false, ""}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(o.sdirupdate + "qardisto.neu.sig");
        if (f.signieren) {
            ASSERT_TRUE(schreibeSigniert(key, o.sdirupdate + "qardisto.neu", "NEU"));
        }
        if (!f.nachher.isEmpty() || !f.signieren) {
            ASSERT_TRUE(schreibe(o.sdirupdate + "qardisto.neu", f.signieren ? f.nachher : "NEU"));
        }
        QString fehler;
        EXPECT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::SignaturUngueltig);
        EXPECT_TRUE(fehler.contains(f.signieren ? "Signatur" : "nicht signiert"))
            << fehler.toStdString();
        EXPECT_EQ(lies(prog + "qardisto"), "ALT");
        EXPECT_FALSE(QFile::exists(o.sdirupdate + "qardisto.alt"));
        EXPECT_TRUE(QFile::exists(o.sdirupdate + "qardisto.neu"));
        EXPECT_EQ(QDir(prog).entryList(QDir::Hidden | QDir::Files), QStringList{"qardisto"});
    }
}

// The manifest must name the file as the program, hold its bytes, and not go back a version
// unless the user says so.
TEST_F(Installation, TheManifestDecidesRoleBytesAndVersion)
{
    const QString neu = o.sdirupdate + "qardisto.neu";
    const QString aelter = "6.1.0";
    Schluessel fremd;
    // Version digits changed after signing.
    QByteArray verbogen = key.manifest("qardisto", "NEU");
    verbogen.replace(' ' + TUpdateFkt::EigeneVersion().toLatin1() + ' ', " 99.0.0 ");
    struct Fall
    {
        const char *name;
        QByteArray manifest;
        bool antwort;     // to the question about an older version
        int fragen;       // questions asked
        const char *text; // a part of the message; empty: swapped
    } faelle[] = {
        {"Archiv als Programm", key.manifest("qd6proupdexe.zip", "NEU"), true, 0,
         "gilt für eine andere Datei (qd6proupdexe.zip)"},
        {"andere Bytes", key.manifest("qardisto", "NEU!"), true, 0, "Größe oder Prüfsumme"},
        {"gleiche Größe, anderer Inhalt", key.manifest("qardisto", "NEX"), true, 0,
         "Größe oder Prüfsumme"},
        {"Manifest verändert", verbogen, true, 0, "Signatur des neuen Programms ist ungültig"},
        {"fremder Schlüssel", fremd.manifest("qardisto", "NEU"), true, 0,
         "Signatur des neuen Programms ist ungültig"},
        {"Signatur abgeschnitten", key.manifest("qardisto", "NEU").chopped(6) + "\n", true, 0,
         "Signatur des neuen Programms ist ungültig"},
        {"älter, abgelehnt", key.manifest("qardisto", "NEU", aelter), false, 1,
         "enthält die Version 6.1.0, die älter ist"},
        {"älter, gewünscht", key.manifest("qardisto", "NEU", aelter), true, 1, ""},
        {"gleiche Version", key.manifest("qardisto", "NEU"), false, 0, ""},
        {"neuer", key.manifest("qardisto", "NEU", "7.0"), false, 0, ""},
        {"mehrere Zeilen",
         [&] {
             const QByteArray z = qdupdate::ManifestZeile("qdsupport", "7.0", "S") +
                                  qdupdate::ManifestZeile("qardisto", "7.0", "NEU");
             return qdupdate::SignierterManifest(z, key.signiere(z));
         }(),
         false, 0, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(schreibe(prog + "qardisto", "ALT", true));
        QFile::remove(o.sdirupdate + "qardisto.alt");
        ASSERT_TRUE(schreibe(neu, "NEU") && schreibe(neu + ".sig", f.manifest));
        int fragen = 0;
        auto frage =
            TUpdateFkt::frage().scoped([&](const QString &, const QString &, const QString &t) {
                ++fragen;
                EXPECT_TRUE(t.contains("Ältere Version installieren?")) << t.toStdString();
                return f.antwort;
            });
        QString fehler;
        const enumTausch r = TSupportFkt::ProgrammTausch(o, fehler, 0);
        EXPECT_EQ(fragen, f.fragen);
        if (*f.text) {
            EXPECT_EQ(r, enumTausch::SignaturUngueltig);
            EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.text))) << fehler.toStdString();
            EXPECT_EQ(lies(prog + "qardisto"), "ALT");
            EXPECT_TRUE(QFile::exists(neu));
        } else {
            EXPECT_EQ(r, enumTausch::OK) << fehler.toStdString();
            EXPECT_EQ(lies(prog + "qardisto"), "NEU");
        }
    }
}

TEST_F(Installation, MissingUpdateAndAFailedRenameAreReported)
{
    QString fehler;
    EXPECT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::KeineDatei);
    EXPECT_EQ(fehler, "Keine Updatedatei gefunden.");
    EXPECT_EQ(lies(prog + "qardisto"), "ALT");

    // The program's place is taken by a folder that a rename cannot replace: one retry, then
    // the failure is reported and the folder stays as it was.
    ASSERT_TRUE(QFile::remove(prog + "qardisto"));
    ASSERT_TRUE(QDir().mkpath(prog + "qardisto/inhalt"));
    ASSERT_TRUE(schreibeSigniert(key, o.sdirupdate + "qardisto.neu", "NEU"));
    EXPECT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::Fehler);
    EXPECT_EQ(warten, 1);
    EXPECT_TRUE(fehler.contains("kann nicht an seinen Platz gebracht werden"))
        << fehler.toStdString();
    EXPECT_TRUE(QFileInfo(prog + "qardisto/inhalt").isDir());
    EXPECT_TRUE(QFile::exists(o.sdirupdate + "qardisto.neu"));
    EXPECT_EQ(QDir(prog).entryList(QDir::Hidden | QDir::Files), QStringList{});
}

TEST_F(Installation, ALostProgramComesBackFromItsKeptCopy)
{
    ASSERT_TRUE(QFile::remove(prog + "qardisto"));
    ASSERT_TRUE(schreibe(o.sdirupdate + "qardisto.alt", "GESICHERT", true));
    ASSERT_TRUE(schreibe(o.sdirupdate + "qardisto.neu", "UNSIGNIERT"));
    QString fehler;
    EXPECT_EQ(TSupportFkt::ProgrammTausch(o, fehler, 0), enumTausch::SignaturUngueltig);
    EXPECT_EQ(lies(prog + "qardisto"), "GESICHERT");
    EXPECT_TRUE(QFileInfo(prog + "qardisto").isExecutable());
    EXPECT_TRUE(fehler.contains("wiederhergestellt"));
}

// ---------------------------------------------------------------- two-folder move

TEST_F(Installation, TwoFolderMoveTakesFilesButLeavesSubFolders)
{
    const QString quelle = o.sdirupdate + "260101120000/";
    ASSERT_TRUE(QDir().mkpath(quelle + "unter"));
    schreibe(quelle + "qardisto", "NEU", true);
    schreibe(quelle + "neu.txt", "n");
    schreibe(quelle + "unter/bleibt.txt", "b");
    QString fehler;
    EXPECT_TRUE(TSupportFkt::VerschiebeUpdateDateien(quelle, prog, fehler)) << fehler.toStdString();
    EXPECT_EQ(lies(prog + "qardisto"), "NEU");
    EXPECT_TRUE(QFileInfo(prog + "qardisto").isExecutable());
    EXPECT_EQ(lies(prog + "neu.txt"), "n");
    EXPECT_FALSE(QFile::exists(prog + "unter"));
    EXPECT_EQ(lies(quelle + "unter/bleibt.txt"), "b");
    EXPECT_TRUE(QFileInfo(quelle).isDir());

    // Without sub-folders the emptied source goes.
    ASSERT_TRUE(QDir(quelle + "unter").removeRecursively());
    schreibe(quelle + "zwei.txt", "2");
    EXPECT_TRUE(TSupportFkt::VerschiebeUpdateDateien(quelle, prog, fehler));
    EXPECT_FALSE(QFileInfo::exists(quelle));

    // A target that holds no main program is refused and nothing moves.
    QDir().mkpath(quelle);
    schreibe(quelle + "x.txt", "x");
    EXPECT_FALSE(TSupportFkt::VerschiebeUpdateDateien(quelle, daten, fehler));
    EXPECT_TRUE(fehler.contains("kein Qardisto-Programm"));
    EXPECT_TRUE(QFile::exists(quelle + "x.txt"));
}

// ---------------------------------------------------------------- packed update

class ZipUpdate : public Installation
{
protected:
    enumZipUpdate installiere(const QString &zip, QString &fehler,
                              const QString &name = "260315142233")
    {
        return TSupportFkt::InstalliereZipUpdate(zip, o, daten, name, &TSupportFkt::EntpackeSicher,
                                                 fehler);
    }
    QString zipMitSignatur(const QList<ZipEintrag> &eintraege)
    {
        const QString zip = tmp.path() + "/qd6proupdexe.zip";
        schreibe(zip + ".sig", key.manifest("qd6proupdexe.zip", baueZip(zip, eintraege)));
        return zip;
    }
};

TEST_F(ZipUpdate, PackedUpdateWithFoldersIsPutInPlace)
{
    const QString zip = zipMitSignatur({{"qdsupport", "SUPPORTNEU", S_IFREG | 0755},
                                        {"liesmich.txt", "neu"},
                                        {"plugins/", ""},
                                        {"plugins/bild/png.so", "PNG", S_IFREG | 0644},
                                        {"Daten/vorlage.qdv", "V"}});
    schreibe(prog + "liesmich.txt", "alt");
    QString fehler;
    ASSERT_EQ(installiere(zip, fehler), enumZipUpdate::OK) << fehler.toStdString();
    EXPECT_EQ(lies(prog + "qdsupport.neu"), "SUPPORTNEU");
    EXPECT_TRUE(QFileInfo(prog + "qdsupport.neu").isExecutable());
    EXPECT_EQ(lies(prog + "liesmich.txt"), "neu");
    EXPECT_EQ(lies(prog + "plugins/bild/png.so"), "PNG");
    EXPECT_EQ(lies(daten + "vorlage.qdv"), "V");
    EXPECT_FALSE(QFile::exists(prog + "Daten"));
    EXPECT_FALSE(QFile::exists(o.sdirupdate + "260315142233"));
    EXPECT_EQ(lies(prog + "qardisto"), "ALT");

    // At the window's close the waiting support centre takes the place of the old one.
    schreibe(prog + "qdsupport", "SUPPORTALT", true);
    EXPECT_TRUE(TSupportFkt::TauscheSupportprogramm(prog));
    EXPECT_EQ(lies(prog + "qdsupport"), "SUPPORTNEU");
    EXPECT_FALSE(QFile::exists(prog + "qdsupport.neu"));
    EXPECT_FALSE(TSupportFkt::TauscheSupportprogramm(prog));
}

// The bytes of a small database whose one row holds wert.
QByteArray datenbank(const QString &ordner, const QByteArray &wert)
{
    const QString pfad = ordner + "/db-" + QString::fromLatin1(wert.toHex()) + ".sqlite";
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(pfad).constData(), &db);
    const QByteArray sql = "CREATE TABLE t(w TEXT); INSERT INTO t VALUES ('" + wert + "');";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return lies(pfad);
}

TEST_F(ZipUpdate, DataFilesNeverReplaceAUserDatabaseAndAReferenceOneOnlyWhenSound)
{
    const QByteArray nutzer = datenbank(tmp.path(), "eigene Label");
    const QByteArray referenzAlt = lieferdatenbank(tmp.path(), "Referenz alt");
    const QByteArray referenzNeu = lieferdatenbank(tmp.path(), "Referenz neu");
    const QByteArray qsos = datenbank(tmp.path(), "eigene QSOs");
    schreibe(daten + "userLabel.db", nutzer);
    schreibe(daten + "qsos.db", qsos);
    schreibe(daten + "daten.db", referenzAlt);

    // A sound new reference database replaces the old one; the user's stay.
    QString fehler;
    const QByteArray leer = datenbank(tmp.path(), "leer");
    ASSERT_EQ(installiere(zipMitSignatur({{"Daten/userLabel.db", leer},
                                          {"Daten/qsos.db", leer},
                                          {"Daten/daten.db", referenzNeu},
                                          {"Daten/vorlage.qdv", "V"}}),
                          fehler),
              enumZipUpdate::OK)
        << fehler.toStdString();
    EXPECT_EQ(lies(daten + "userLabel.db"), nutzer);
    EXPECT_EQ(lies(daten + "qsos.db"), qsos);
    EXPECT_EQ(lies(daten + "daten.db"), referenzNeu);
    EXPECT_EQ(lies(daten + "vorlage.qdv"), "V");
    EXPECT_EQ(QDir(daten).entryList(QDir::Files, QDir::Name),
              QStringList({"daten.db", "qsos.db", "userLabel.db", "vorlage.qdv"}));

    // A damaged one (cut short) changes nothing in the data folder.
    QByteArray kaputt = referenzAlt;
    kaputt.truncate(kaputt.size() / 2 + 100);
    kaputt[100] = char(kaputt[100] ^ 0x7f);
    EXPECT_EQ(installiere(zipMitSignatur({{"Daten/daten.db", kaputt}, {"Daten/neu.qdv", "N"}}),
                          fehler, "260315142300"),
              enumZipUpdate::Fehler);
    EXPECT_TRUE(fehler.contains("daten.db des Updates ist beschädigt")) << fehler.toStdString();
    EXPECT_EQ(lies(daten + "daten.db"), referenzNeu);
    EXPECT_EQ(QDir(daten).entryList(QDir::Files, QDir::Name),
              QStringList({"daten.db", "qsos.db", "userLabel.db", "vorlage.qdv"}));
    EXPECT_EQ(lies(prog + "qardisto"), "ALT");

    // A sound one of another make, whose label stocks lack a column the program reads, too.
    const QString anders = tmp.path() + "/anders.db";
    ASSERT_TRUE(schreibe(anders, referenzNeu));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(anders).constData(), &db);
    ASSERT_EQ(
        sqlite3_exec(db, "ALTER TABLE VEMP1001 DROP COLUMN Breite", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(
        installiere(zipMitSignatur({{"Daten/daten.db", lies(anders)}, {"Daten/neu.qdv", "N"}}),
                    fehler, "260315142400"),
        enumZipUpdate::Fehler);
    EXPECT_TRUE(fehler.contains("daten.db des Updates fehlen Tabellen oder Spalten, die das "
                                "Programm liest (VEMP1001.Breite)"))
        << fehler.toStdString();
    EXPECT_EQ(lies(daten + "daten.db"), referenzNeu);
    EXPECT_EQ(QDir(daten).entryList(QDir::Files, QDir::Name),
              QStringList({"daten.db", "qsos.db", "userLabel.db", "vorlage.qdv"}));
}

TEST_F(ZipUpdate, AnArchiveSwappedAfterTheCheckIsNotWhatGetsInstalled)
{
    const QString zip =
        zipMitSignatur({{"qdsupport", "SIGNIERT", S_IFREG | 0755}, {"liesmich.txt", "signiert"}});
    // Another process renames an unsigned archive onto the checked one before unpacking.
    const QString boese = tmp.path() + "/boese.zip";
    baueZip(boese, {{"qdsupport", "UNSIGNIERT", S_IFREG | 0755},
                    {"liesmich.txt", "unsigniert"},
                    {"extra.txt", "x"}});
    const auto tausche = [&](const QString &archiv, const QString &ziel, bool &unsicher,
                             QString &f) {
        EXPECT_EQ(
            std::rename(QFile::encodeName(boese).constData(), QFile::encodeName(zip).constData()),
            0);
        return TSupportFkt::EntpackeSicher(archiv, ziel, unsicher, f);
    };
    QString fehler;
    ASSERT_EQ(TSupportFkt::InstalliereZipUpdate(zip, o, daten, "260315142233", tausche, fehler),
              enumZipUpdate::OK)
        << fehler.toStdString();
    EXPECT_EQ(lies(prog + "qdsupport.neu"), "SIGNIERT");
    EXPECT_TRUE(QFileInfo(prog + "qdsupport.neu").isExecutable());
    EXPECT_EQ(lies(prog + "liesmich.txt"), "signiert");
    EXPECT_FALSE(QFile::exists(prog + "extra.txt"));
    // The private copy is gone with the install.
    EXPECT_EQ(QDir(o.sdirupdate).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(ZipUpdate, HostileEntriesAreRefusedAndNothingIsMoved)
{
    const std::pair<const char *, ZipEintrag> faelle[] = {
        {"Eltern", {"../boese.txt", "x"}},
        {"tief", {"unter/../../boese.txt", "x"}},
        {"absolut", {"/tmp/boese.txt", "x"}},
        {"Laufwerk", {"C:/boese.txt", "x"}},
        {"Link", {"verweis", "/etc/passwd", S_IFLNK | 0777}},
    };
    for (const auto &[name, boese] : faelle) {
        SCOPED_TRACE(name);
        const QString zip = zipMitSignatur({{"gut.txt", "g"}, boese});
        QString fehler;
        EXPECT_EQ(installiere(zip, fehler), enumZipUpdate::Unsicher);
        EXPECT_TRUE(fehler.contains("unzulässigen Eintrag")) << fehler.toStdString();
        EXPECT_FALSE(QFile::exists(prog + "gut.txt"));
        EXPECT_FALSE(QFile::exists(tmp.path() + "/boese.txt"));
        EXPECT_FALSE(QFile::exists(daten + "boese.txt"));
        EXPECT_EQ(QDir(o.sdirupdate).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{});
    }
}

TEST_F(ZipUpdate, UnsignedArchiveOrMissingUpdateFolderStopsBeforeUnpacking)
{
    const QString zip = zipMitSignatur({{"gut.txt", "g"}});
    schreibe(zip, lies(zip) + "x"); // changed after signing
    QString fehler;
    EXPECT_EQ(installiere(zip, fehler), enumZipUpdate::SignaturUngueltig);
    EXPECT_TRUE(fehler.contains("stimmen nicht mit der Signatur überein")) << fehler.toStdString();
    QFile::remove(zip + ".sig");
    EXPECT_EQ(installiere(zip, fehler), enumZipUpdate::SignaturUngueltig);
    EXPECT_TRUE(fehler.contains("nicht oder falsch signiert")) << fehler.toStdString();

    const QString gut = zipMitSignatur({{"gut.txt", "g"}});
    ASSERT_TRUE(QDir(o.sdirupdate).removeRecursively());
    EXPECT_EQ(installiere(gut, fehler), enumZipUpdate::OrdnerFehler);
    EXPECT_TRUE(fehler.contains("kann nicht angelegt werden"));
    EXPECT_FALSE(QFile::exists(prog + "gut.txt"));
    EXPECT_FALSE(QFile::exists(o.sdirupdate));
}

// A packed update is taken only under its own name and not as an older version unasked.
TEST_F(ZipUpdate, TheManifestMustNameThePackedUpdateAndItsVersion)
{
    const QString zip = tmp.path() + "/qd6proupdexe.zip";
    const QByteArray archiv = baueZip(zip, {{"liesmich.txt", "neu"}});
    struct Fall
    {
        const char *name;
        QByteArray manifest;
        bool antwort;
        enumZipUpdate erwartet;
        const char *text;
    } faelle[] = {
        {"als Programm signiert", key.manifest("qardisto", archiv), true,
         enumZipUpdate::SignaturUngueltig, "gilt für eine andere Datei (qardisto)"},
        {"älter, abgelehnt", key.manifest("qd6proupdexe.zip", archiv, "6.0"), false,
         enumZipUpdate::SignaturUngueltig, "die älter ist"},
        {"älter, gewünscht", key.manifest("qd6proupdexe.zip", archiv, "6.0"), true,
         enumZipUpdate::OK, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(prog + "liesmich.txt");
        ASSERT_TRUE(schreibe(zip + ".sig", f.manifest));
        auto frage = TUpdateFkt::frage().scoped(
            [&](const QString &, const QString &, const QString &) { return f.antwort; });
        QString fehler;
        EXPECT_EQ(installiere(zip, fehler), f.erwartet) << fehler.toStdString();
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.text))) << fehler.toStdString();
        EXPECT_EQ(QFile::exists(prog + "liesmich.txt"), f.erwartet == enumZipUpdate::OK);
    }
}

// ---------------------------------------------------------------- the window

class Fenster : public Installation
{
protected:
    QStringList gestartet;
    QStringList meldungen;
    decltype(TSupportFkt::starter().scoped({})) starter =
        TSupportFkt::starter().scoped([this](const QString &p, const QStringList &a) {
            gestartet << (QStringList{p} + a).join(QLatin1Char('|'));
            return true;
        });
    decltype(Tschauptwin::meldung().scoped({})) meldung = Tschauptwin::meldung().scoped(
        [this](const QString &titel, const QString &text) { meldungen << titel + "|" + text; });
    decltype(Tschauptwin::datenOrdnerSuche().scoped({})) suche =
        Tschauptwin::datenOrdnerSuche().scoped([this](const QString &, bool) { return daten; });
};

TEST_F(Fenster, ManualStartOffersTheSwapOnlyWhenANewProgramWaits)
{
    {
        Tschauptwin w;
        w.FormCreate({}, prog);
        EXPECT_EQ(w.pages->currentWidget(), w.tabstart);
        EXPECT_FALSE(w.pages->tabBar()->isVisibleTo(&w));
        EXPECT_EQ(w.lgefunden2->text(), "Keine Updatedatei gefunden.");
        EXPECT_EQ(w.lgefunden->text(), "Das Update wird automatisch durchgeführt.");
        EXPECT_FALSE(w.btnupdatestart->isVisibleTo(w.tabupdate));
        EXPECT_TRUE(w.btnupdate2->isVisibleTo(w.tabupdate));
        EXPECT_FALSE(w.btnupdate2->isEnabled());
        EXPECT_FALSE(w.timerupdate->isActive());
        EXPECT_EQ(w.sdirupdate, daten + "Update/");
        EXPECT_EQ(w.sdirprogupdate, prog + "Update/");
    }
    // Only below the program folder's update folder: still offered.
    QDir().mkpath(o.sdirprogupdate);
    ASSERT_TRUE(schreibeSigniert(key, o.sdirprogupdate + "qardisto.neu", "NEU"));
    Tschauptwin w;
    w.FormCreate({}, prog);
    EXPECT_TRUE(w.btnupdatestart->isVisibleTo(w.tabupdate));
    EXPECT_TRUE(w.btnupdatestart->isEnabled());
    EXPECT_FALSE(w.Label32->isVisibleTo(w.tabupdate));
    EXPECT_EQ(w.lgefunden->text(), "Starten Sie das Update durch Betätigung des Schalters");
    EXPECT_TRUE(w.lgefunden2->text().isEmpty());
    w.pages->setCurrentWidget(w.tabupdate);
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/supportcenter.png");
    w.btnupdatestart->click();
    EXPECT_EQ(w.lgefunden->text(), "Update beendet");
    EXPECT_FALSE(w.btnupdatestart->isEnabled());
    EXPECT_EQ(lies(prog + "qardisto"), "NEU");
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_TRUE(gestartet.isEmpty()); // the manual swap starts nothing itself

    // The menu switches pages by their tags.
    w.panelMenueAllgemeinClick(w.findChild<QWidget *>("panelMenueAllgemein4"));
    EXPECT_EQ(w.pages->currentWidget(), w.tabreparatur);
    w.btnendevx->click();
    EXPECT_EQ(gestartet, QStringList{prog + "qardisto"});
}

TEST_F(Fenster, ScreenReaderMarkerShowsTabsInsteadOfTheMenu)
{
    schreibe(prog + "vxscreenreader.dat", "");
    Tschauptwin w;
    w.FormCreate({}, prog);
    EXPECT_TRUE(w.pages->tabBar()->isVisibleTo(&w));
    EXPECT_FALSE(w.panelMenueGruppeAllgemein->isVisibleTo(&w));
    int sichtbar = 0;
    for (int i = 0; i < w.pages->count(); ++i)
        sichtbar += w.pages->tabBar()->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(sichtbar, 6);
    EXPECT_FALSE(w.pages->tabBar()->isTabVisible(w.pages->indexOf(w.tabdatanzeige)));
}

TEST_F(Fenster, AutoModeCountsTenTicksThenSwapsAndStartsTheProgram)
{
    ASSERT_TRUE(schreibeSigniert(key, o.sdirupdate + "qardisto.neu", "NEU", true));
    Tschauptwin w;
    w.FormCreate({"auto"}, prog);
    EXPECT_EQ(w.pages->currentWidget(), w.tabupdate);
    EXPECT_TRUE(w.timerupdate->isActive());
    EXPECT_EQ(w.timerupdate->interval(), 500);
    EXPECT_EQ(w.lgefunden2->text(), "Update wird ausgeführt ...");
    for (int i = 1; i <= 10; ++i) {
        w.timerupdateTimer();
        EXPECT_EQ(w.progress->maximum(), 10);
        EXPECT_EQ(w.progress->value(), i);
    }
    EXPECT_EQ(lies(prog + "qardisto"), "ALT"); // nothing moved before the eleventh tick
    w.timerupdateTimer();
    EXPECT_FALSE(w.timerupdate->isActive());
    EXPECT_EQ(lies(prog + "qardisto"), "NEU");
    EXPECT_EQ(gestartet, QStringList{prog + "qardisto"});
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Fenster, FailedAutoSwapIsReportedAndTheOldProgramStarted)
{
    struct Fall
    {
        const char *name;
        bool datei;
        QString titel;
    };
    const Fall faelle[] = {{"manipuliert", true, "Das Update ist fehlgeschlagen."},
                           {"fehlt", false, "Keine Updatedatei gefunden."}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        gestartet.clear();
        meldungen.clear();
        if (f.datei) {
            ASSERT_TRUE(schreibeSigniert(key, o.sdirupdate + "qardisto.neu", "NEU"));
            schreibe(o.sdirupdate + "qardisto.neu", "ANDERS");
        } else {
            QFile::remove(o.sdirupdate + "qardisto.neu");
        }
        Tschauptwin w;
        w.FormCreate({"auto"}, prog);
        for (int i = 0; i <= Tschauptwin::kTimerTicks; ++i)
            w.timerupdateTimer();
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].startsWith(f.titel)) << meldungen[0].toStdString();
        EXPECT_NE(w.lgefunden->text(), "Update beendet");
        EXPECT_EQ(lies(prog + "qardisto"), "ALT");
        EXPECT_EQ(gestartet, QStringList{prog + "qardisto"});
    }
}

TEST_F(Fenster, TwoFolderModeMovesThenStartsTheTargetsSupportCentre)
{
    const QString quelle = o.sdirupdate + "260101120000/";
    QDir().mkpath(quelle);
    schreibe(quelle + "qdsupport", "S", true);
    Tschauptwin w;
    w.FormCreate({quelle, prog}, quelle);
    EXPECT_TRUE(w.UpdateFehler);
    EXPECT_EQ(w.UpdateZielDir, prog);
    for (int i = 0; i <= Tschauptwin::kTimerTicks; ++i)
        w.timerupdateTimer();
    EXPECT_EQ(lies(prog + "qdsupport"), "S");
    EXPECT_FALSE(QFileInfo::exists(quelle));
    EXPECT_EQ(gestartet, QStringList{prog + "qdsupport|auto"});
    EXPECT_TRUE(meldungen.isEmpty());

    // A relative folder is refused: reported, nothing started.
    gestartet.clear();
    Tschauptwin r;
    r.FormCreate({"Auto", prog}, prog);
    for (int i = 0; i <= Tschauptwin::kTimerTicks; ++i)
        r.timerupdateTimer();
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("nicht absolut"));
    EXPECT_TRUE(gestartet.isEmpty());
}

TEST_F(Fenster, PackedUpdateIsChosenAndInstalledFromTheUpdatePage)
{
    struct Fall
    {
        const char *name;
        QList<ZipEintrag> eintraege;
        bool updateOrdner;
        QString ergebnis;
        bool knopfDanach;
    };
    const Fall faelle[] = {
        {"gut", {{"plugins/neu.so", "N"}}, true, "Update beendet", false},
        {"feindlich", {{"../boese.so", "B"}}, true, "Das Update ist fehlgeschlagen.", false},
        // A missing update folder may be mended: the same file can be tried again.
        {"ohne Ordner", {{"x.so", "X"}}, false, "Das Update ist fehlgeschlagen.", true},
    };
    const QString zip = tmp.path() + "/qd6proupdexe.zip";
    FileShellOperations::setFileChooser([&](FileChoice &c) {
        c.fileName = zip;
        return true;
    });
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen.clear();
        if (!f.updateOrdner) {
            ASSERT_TRUE(QDir(o.sdirupdate).removeRecursively());
        }
        schreibe(zip + ".sig", key.manifest("qd6proupdexe.zip", baueZip(zip, f.eintraege)));
        Tschauptwin w;
        w.FormCreate({}, prog);
        EXPECT_FALSE(w.btnupdate2->isEnabled());
        w.qvBitBtn14->click();
        EXPECT_EQ(w.lupdatedatei->text(), zip);
        ASSERT_TRUE(w.btnupdate2->isEnabled());
        w.btnupdate2->click();
        EXPECT_EQ(w.lupdatebeendet->text(), f.ergebnis);
        EXPECT_EQ(w.btnupdate2->isEnabled(), f.knopfDanach);
        EXPECT_EQ(meldungen.size(), f.ergebnis == "Update beendet" ? 0 : 1);
    }
    FileShellOperations::setFileChooser({});
    EXPECT_EQ(lies(prog + "plugins/neu.so"), "N");
    EXPECT_FALSE(QFile::exists(prog + "x.so"));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/boese.so"));
}

// The start page shows its texts whole; the footer and the buttons keep the window's font;
// Enter takes no help or close button.
TEST_F(Fenster, StartPageTextsWholeAndFooterInTheWindowFont)
{
    Tschauptwin w;
    w.FormCreate({}, prog);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.pages->currentWidget(), w.tabstart);
    for (const char *name : {"lStartTitel", "lStartText"}) {
        SCOPED_TRACE(name);
        auto *l = w.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(l, nullptr);
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        EXPECT_GE(l->width(), std::min(l->fontMetrics().horizontalAdvance(l->text()),
                                       w.tabstart->width() - 40));
    }
    auto *info = w.findChild<QLabel *>(QStringLiteral("lInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(QFontInfo(info->font()).pointSize(), QFontInfo(w.btnende->font()).pointSize());
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/supportcenter_start.png");
    int geklickt = 0;
    for (QPushButton *b : {static_cast<QPushButton *>(w.btnhilfe),
                           static_cast<QPushButton *>(w.btnende),
                           static_cast<QPushButton *>(w.btnendevx)})
        QObject::connect(b, &QPushButton::clicked, &w, [&geklickt] { ++geklickt; });
    w.btnhilfe->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.btnhilfe, &enter);
    EXPECT_EQ(geklickt, 0);
    EXPECT_TRUE(w.isVisible());
}

} // namespace supportcentertest
