/*
 * Tests the update management from the splitting of one information line up to the window the user
 * clicks in. The first tests call the parsing and comparison rules directly; the middle ones serve
 * signed files from a local server and run download, check and unpacking into a scratch folder;
 * the last ones work on the form alone. Messages, questions, saving and program starts go through
 * replaceable hooks, whose calls the tests collect and compare. Many tests run a table of cases in
 * one fixture, so lists, routes and files left by one case have to be reset before the next.
 */
#include "ui/qvBitBtn.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/supportcenter_hilfe.h"
#include "support/volldisk.h"
#include "testserver.h"
#include "backup/BackupIntern.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "base/oDates.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "web/UpdateCtrl.h"
#include "web/UpdateFkt.h"
#include "web/UpdateForm.h"
#include "web/Netz.h"
#include "web/WebSS.h"
#include "web/Webbrowclick.h"
#include "tools/ZipMsgForm.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include <sodium.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace update_test {

using qdwebtest::Antwort;
using qdwebtest::TestServer;

// The fixtures write the download folder and the base address under this key, and the update code
// keeps the version of the last accepted information file there as "Infoversion".
QString schluessel()
{
    return qdplatform::Registry::QardistoKey + QStringLiteral("\\Update");
}

// A browser panel that records the pages it is sent to.
class Browser : public TqvWebbrowSchnitt
{
public:
    // The widget is a child of the owner, so Qt deletes it with the owner and this class must not.
    // The page list is held by reference and belongs to the fixture; it therefore still holds the
    // visited pages when the window is gone.
    Browser(QWidget *owner, QStringList &seiten) : w(new QWidget(owner)), seiten(seiten) {}
    QWidget *Widget() override { return w; }
    void NavigateTo(const QString &pfad) override { seiten << pfad; }
    void SetShowButtons(bool) override {}
    void SetShowTitel(bool) override {}

private:
    QWidget *w;
    QStringList &seiten;
};

// A name ending in a slash stands for a folder. With link set, daten is not file content but the
// path the link points to.
struct Eintrag
{
    QByteArray name;
    QByteArray daten;
    bool link = false;
};

// A zip archive of the entries as bytes.
QByteArray baueZip(const QString &pfad, const QList<Eintrag> &eintraege)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const Eintrag &e : eintraege) {
        // The last argument 0 tells libzip not to free the bytes. It does not copy them either and
        // reads them when the archive is closed, so the entries must stay alive until zip_close.
        zip_source_t *s =
            zip_source_buffer(z, e.daten.constData(), zip_uint64_t(e.daten.size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name.constData(), s, ZIP_FL_OVERWRITE);
        // The Unix file mode sits in the upper 16 bits of the external attributes: link type plus
        // 0777 is 0xA1FF, shifted 0xA1FF0000. Without it the entry would be an ordinary file
        // holding the target path as text.
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // libzip writes the archive on closing, so the file can be read back only after this.
    zip_close(z);
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file that cannot be opened gives an empty array. Comparing the result with a non-empty text
// therefore also proves that the file is there, while an empty result does not tell an empty file
// from an absent one.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Former content is cut off on opening. A failing ASSERT leaves only this helper, not the test
// that called it, so the caller carries on after the recorded failure.
void schreibe(const QString &pfad, const QByteArray &b)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// ---------------------------------------------------------------- the information file

TEST(UpdateInfo, LinesSplitIntoTheirFields)
{
    // The first three semicolons split and the rest stays together, so "6.1;x;y" is one release.
    // With two fields the second is feld3 and not the date: "K;nur" gives key "K" and feld3 "nur".
    // A line without any semicolon is feld3 as a whole, with an empty key.
    struct Fall
    {
        const char *zeile, *key, *datum, *feld3, *release;
    } faelle[] = {
        {"QD6PROUPD2-64;01.02.2026;123456;6.65.0", "QD6PROUPD2-64", "01.02.2026", "123456",
         "6.65.0"},
        {"K;01.02.2026;9;6.1;x;y", "K", "01.02.2026", "9", "6.1;x;y"},
        {"K;01.02.2026;9", "K", "01.02.2026", "9", ""},
        {"K;nur", "K", "", "nur", ""},
        {"ohne", "", "", "ohne", ""},
    };
    // The line is printed with each failure, since all cases share the same four comparisons.
    for (const Fall &f : faelle) {
        const TUpdateZeile z = TUpdateFkt::ZerlegeZeile(QString::fromLatin1(f.zeile));
        EXPECT_EQ(z.key, QLatin1String(f.key)) << f.zeile;
        EXPECT_EQ(z.datum, QLatin1String(f.datum)) << f.zeile;
        EXPECT_EQ(z.feld3, QLatin1String(f.feld3)) << f.zeile;
        EXPECT_EQ(z.release, QLatin1String(f.release)) << f.zeile;
    }
}

// Compared as text, "6.7.0" would come after "6.64.0"; by numbers 7 is below 64. A part that is
// absent counts as 0, which makes "6.64" equal to "6.64.0".
TEST(UpdateInfo, VersionsCompareNumberByNumber)
{
    EXPECT_GT(TUpdateFkt::VergleicheVersion("6.100.0", "6.64.0"), 0);
    EXPECT_LT(TUpdateFkt::VergleicheVersion("6.7.0", "6.64.0"), 0);
    EXPECT_EQ(TUpdateFkt::VergleicheVersion("6.64", "6.64.0"), 0);
    EXPECT_GT(TUpdateFkt::VergleicheVersion("6.64.1", "6.64.0"), 0);
    // The release cases further down use 6.64.0 as their boundary. When the program's version goes
    // up, cases such as 6.65.0 have to move with it.
    EXPECT_EQ(TUpdateFkt::EigeneVersion(), QStringLiteral("6.64.0"));
}

// For tests of the records alone: the setups run and the update folder points into the scratch
// folder, but there is no server, no database and no hook for messages.
struct RecFixture : ::testing::Test
{
    RecFixture()
    {
        // The folders belong to the setups, so these must be started before DirUpdate can be set.
        // The member dir is already built when this body runs.
        qddata::startSetups();
        oSetups->getDirs()->DirUpdate = dir.path() + QStringLiteral("Update/");
    }
    ~RecFixture() override { qddata::stopSetups(); }
    // Builds a new record from the item table and gives the five items the same last date. With 0
    // even a date as old as 01.01.2000 counts as newer. The values are a copy, so a test may
    // change them without touching the next record.
    TUpdateRecs neu(int32_t letztesDatum = 0)
    {
        TUpdateCtrlRec r;
        fkt.ErstelleUpdateRec(r, dir.path());
        for (TUpdateRec *u :
             {&r.U.UPrefix, &r.U.UProgramm, &r.U.UBeta, &r.U.UHilfe, &r.U.UVorlagen})
            u->letztesDatum = letztesDatum;
        return r.U;
    }
    // Splits the line and applies it to the record in place. Calls on the same record add up,
    // which lets a test follow one line with another that extends or withdraws the item.
    void wende(TUpdateRecs &u, const char *zeile)
    {
        fkt.WendeZeileAn(u, TUpdateFkt::ZerlegeZeile(QString::fromLatin1(zeile)));
    }
    qdtest::ScratchDataFolder dir;
    TUpdateFkt fkt;
};

// Covers names and targets for the German and then the English program item.
TEST_F(RecFixture, ItemTableKeysAndNames)
{
    TUpdateRecs u = neu();
    EXPECT_EQ(u.UPrefix.Infoname, "VX6PREFIX-");
    EXPECT_EQ(u.UPrefix.Localname, "vx6prefix-.zip");
    EXPECT_EQ(u.UPrefix.Zielordner, dir.path() + "Update/");
    EXPECT_EQ(u.UProgramm.Localname, "qd6proupd2-64.zip");
    EXPECT_TRUE(u.UProgramm.Webname.contains("/getdownload.htm/?dl=qd6proupd2-64.zip&call="));
    EXPECT_TRUE(u.UProgramm.Webname.endsWith("&qd6=1"));
    EXPECT_EQ(u.UProgramm.KurzInfoname, "qdneuinfo");
    // Only the beginning is compared, because the program archive is unpacked into a dated folder
    // below "Update/" whose name depends on the run.
    EXPECT_TRUE(u.UProgramm.Zielordner.startsWith(dir.path() + "Update/"));
    EXPECT_EQ(u.UBeta.Localname, "qd6proupdbeta-64.zip");
    EXPECT_EQ(u.UHilfe.Infoname, "PROGHILFEQD6");
    // With an empty target folder the files go to the program folder, which is where the archive
    // tests below look for unpacked help files.
    EXPECT_TRUE(u.UHilfe.Zielordner.isEmpty());
    EXPECT_EQ(u.UVorlagen.Infoname, "QD6VORLAGEN");
    EXPECT_EQ(u.UVorlagen.Localname, "vx6vorlagen.zip");
    // The switch works when a record is built, so the record has to be made anew. The program item
    // and its short text get an "E" at the end, while the beta item keeps its name.
    fkt.sprachumschaltung = true;
    u = neu();
    EXPECT_EQ(u.UProgramm.Infoname.toUpper(), "QD6PROUPD2-64E");
    EXPECT_EQ(u.UProgramm.KurzInfoname.toUpper(), "QDNEUINFOE");
    EXPECT_EQ(u.UBeta.Infoname, "qd6proupdbeta-64");
}

TEST_F(RecFixture, TheMakersAddressesUseHttpsUnlessTheUserChosePlainConnections)
{
    for (const bool https : {true, false}) {
        SCOPED_TRACE(https);
        // The addresses are put together while the record is built, so the flag must be set before
        // neu(). A record made earlier would keep the other scheme.
        oSetups->getExtern()->Web.https_alle = https;
        const QString schema = https ? QStringLiteral("https://") : QStringLiteral("http://");
        const TUpdateRecs u = neu();
        EXPECT_TRUE(fkt.UpdinfoDateiname(true).startsWith(schema))
            << qPrintable(fkt.UpdinfoDateiname(true));
        EXPECT_TRUE(fkt.InfoDatei().startsWith(schema));
        for (const TUpdateRec *r : {&u.UPrefix, &u.UProgramm, &u.UBeta, &u.UHilfe, &u.UVorlagen})
            EXPECT_TRUE(r->Webname.startsWith(schema)) << qPrintable(r->Webname);
    }
}

// The program item follows the release, not the date: the cases all carry the same date and differ
// in release or key.
TEST_F(RecFixture, ProgramRuleByRelease)
{
    // The release must be above the running 6.64.0: 6.65.0 and 6.100.0 are offered, 6.64.0 and
    // 6.7.0 are not. An empty release or one with letters behind the number is never offered. The
    // key counts as written, so the lower-case line is passed over although 6.99.0 would be newer.
    struct Fall
    {
        const char *zeile;
        bool neuer;
    } faelle[] = {
        {"QD6PROUPD2-64;01.01.2026;5000;6.65.0", true},
        {"QD6PROUPD2-64;01.01.2026;5000;6.100.0", true},
        {"QD6PROUPD2-64;01.01.2026;5000;6.64.0", false},
        {"QD6PROUPD2-64;01.01.2026;5000;6.7.0", false},
        {"QD6PROUPD2-64;01.01.2026;5000;", false},
        {"QD6PROUPD2-64;01.01.2026;5000;6.70.0beta", false},
        {"qd6proupd2-64;01.01.2026;5000;6.99.0", false},
    };
    for (const Fall &f : faelle) {
        // A new record for each case, otherwise a tick set by the case before would still be
        // there.
        TUpdateRecs u = neu();
        wende(u, f.zeile);
        EXPECT_EQ(u.UProgramm.checked, f.neuer) << f.zeile;
        EXPECT_EQ(u.UProgramm.Status, f.neuer ? QStringLiteral("laden") : QString()) << f.zeile;
    }
    // From here on one record takes several lines in turn, as when a whole information file is
    // read.
    TUpdateRecs u = neu();
    wende(u, "QD6PROUPD2-64;01.01.2026;5000;6.65.0");
    EXPECT_TRUE(u.UProgramm.enabled);
    EXPECT_EQ(u.UProgramm.size, 5000);
    EXPECT_EQ(u.UProgramm.aktuellesDatum, "Rel. 6.65.0");
    // For this key the third field is the text of the short notice and not a size. It is found by
    // KurzInfoname and lands on the same program item.
    wende(u, "QDNEUINFO;01.01.2026;Neu: Etiketten");
    EXPECT_EQ(u.UProgramm.KurzInfo, "Neu: Etiketten");
    // A later line of size 0 withdraws the item.
    wende(u, "QD6PROUPD2-64;01.01.2026;0;6.65.0");
    EXPECT_FALSE(u.UProgramm.checked);
    EXPECT_FALSE(u.UProgramm.enabled);
    EXPECT_TRUE(u.UProgramm.Status.isEmpty());
}

// Items other than the program go by date: the line's date is compared with the date the item was
// last loaded.
TEST_F(RecFixture, DataAndHelpRulesByDate)
{
    // The stored date is the boundary of the table: 01.07.2025 lies after it and is ticked,
    // 01.05.2025 lies before it and is not.
    const int32_t gespeichert = oDates().DateStringToDate("01.06.2025", "dd.mm.yyyy");
    // An unreadable date never ticks the item, and neither does size 0, even with a newer date.
    // With ignorieren set, the templates are ticked in spite of the older date, but the help is
    // not.
    struct Fall
    {
        const char *zeile;
        int32_t letztes;
        bool ignorieren;
        bool prefix, hilfe, vorlagen;
    } faelle[] = {
        {"VX6PREFIX-;01.01.2000;10", 0, false, true, false, false},
        {"VX6PREFIX-;01.07.2025;10", gespeichert, false, true, false, false},
        {"VX6PREFIX-;01.05.2025;10", gespeichert, false, false, false, false},
        {"VX6PREFIX-;kaputt;10", gespeichert, false, false, false, false},
        {"PROGHILFEQD6;01.05.2025;10", gespeichert, true, false, false, false},
        {"QD6VORLAGEN;01.05.2025;10", gespeichert, true, false, false, true},
        {"VX6PREFIX-;01.07.2025;0", gespeichert, false, false, false, false},
    };
    for (const Fall &f : faelle) {
        // The flag lives in the fixture's fkt object and not in the record, so each case sets it
        // before its line is applied.
        fkt.LetztesDatumIgnorieren = f.ignorieren;
        TUpdateRecs u = neu(f.letztes);
        wende(u, f.zeile);
        EXPECT_EQ(u.UPrefix.checked, f.prefix) << f.zeile;
        EXPECT_EQ(u.UHilfe.checked, f.hilfe) << f.zeile;
        EXPECT_EQ(u.UVorlagen.checked, f.vorlagen) << f.zeile;
    }
    // The flag still holds the value of the last case and is put back. An item with an older date
    // is not ticked, yet it stays selectable and shows its date, so the user can load it again by
    // hand.
    fkt.LetztesDatumIgnorieren = false;
    TUpdateRecs u = neu(gespeichert);
    wende(u, "PROGHILFEQD6;01.05.2025;77");
    EXPECT_TRUE(u.UHilfe.enabled);
    EXPECT_EQ(u.UHilfe.aktuellesDatum, "01.05.2025");
}

// ---------------------------------------------------------------- against a local server

// The maker's site as the program's network sees it, played by the local server: over https
// it cannot be reached (as behind a proxy that breaks secure connections), over http the
// server answers; a download address "/getdownload.htm/?dl=<archive>" is the server's
// "/download/<archive>". Other hosts go through unchanged. Every address asked is kept.
class HerstellerNetz : public qdnetz::Dienst
{
public:
    HerstellerNetz(qdnetz::Dienst *echt, const TestServer &srv) : echt_(echt), srv_(srv) {}

    // The real client is made without a parent and is then adopted by the wrapper. Whoever deletes
    // the wrapper, directly or through its parent, thereby deletes both.
    qdnetz::Client *neuerClient(QObject *parent) override
    {
        return new Umleitung(*this, echt_->neuerClient(nullptr), parent);
    }
    // Fixed to true, so that the result does not depend on whether the machine running the tests
    // has a network.
    bool istOnline() override { return true; }

    // Holds the addresses in the order they were asked, as the program wrote them and before any
    // redirection.
    QStringList adressen;

private:
    class Umleitung : public qdnetz::Client
    {
    public:
        Umleitung(HerstellerNetz &netz, qdnetz::Client *echt, QObject *parent)
            : qdnetz::Client(parent), netz_(netz), echt_(echt)
        {
            echt_->setParent(this);
        }
        qdnetz::Antwort *sende(const qdnetz::Anfrage &a) override
        {
            // Recorded before the address is rewritten; the tests want to see which scheme and
            // path the program chose, not where the request ended up.
            netz_.adressen << a.url.toString();
            // The request is copied and only its address replaced, so whatever else it carries
            // reaches the real client unchanged.
            qdnetz::Anfrage b = a;
            // Over https the path becomes one the tests set no route for, and the server answers
            // 404. Over http "/getdownload.htm/?dl=qd6proupd2-64.zip" becomes
            // "/download/qd6proupd2-64.zip"; other paths of this host are kept.
            if (a.url.host() == QLatin1String("www.qardisto.de")) {
                QString pfad = a.url.path();
                if (a.url.scheme() == QLatin1String("https"))
                    pfad = QStringLiteral("/https-nicht-erreichbar");
                else if (pfad == QLatin1String("/getdownload.htm/"))
                    pfad = QStringLiteral("/download/") +
                           QUrlQuery(a.url).queryItemValue(QStringLiteral("dl"));
                b.url = QUrl(netz_.srv_.url(pfad));
            }
            return echt_->sende(b);
        }

    private:
        HerstellerNetz &netz_;
        qdnetz::Client *echt_;
    };

    qdnetz::Dienst *echt_;
    const TestServer &srv_;
};

// The complete surroundings of an update run: server, scratch folder, signing key, databases, and
// hooks in place of message boxes, questions, saving and program starts. The members are built
// before the constructor body, so the hooks are already in place when the services start.
struct ServerFixture : ::testing::Test
{
    ServerFixture()
    {
        // The services are started in this order and stopped in reverse by the destructor. The
        // folders are redirected right afterwards, before a test uses them.
        qddata::startSetups();
        qddata::startDBFkt();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        ToSetupDirs *d = oSetups->getDirs();
        d->DirDaten = dir.path();
        d->DirEinstellungen = dir.path();
        d->DirUpdate = dir.path() + QStringLiteral("Update/");
        d->DirTemp = dir.path() + QStringLiteral("Temp/");
        d->DirEtc = dir.path() + QStringLiteral("etc/");
        oSetups->getExtern()->Programme.QardistoPfadDaten = dir.path();
        // The test server speaks plain HTTP, so https is off from the start; tests about https
        // switch it on themselves.
        oSetups->getExtern()->Web.https_alle = false;
        // The registry values go to two files in the scratch folder. This has to come before the
        // writes below, or they would land in the store used before.
        qdplatform::Registry::setStoreFiles(dir.file("user.ini"), dir.file("system.ini"));
        qdplatform::Registry::write(schluessel(), "Downloadordner", srv.url("/download/"));
        qdplatform::Registry::write(schluessel(), "Basisadresse", srv.url(""));
        // oUpdateFkt() hands out one shared object that outlives the test, so the start folder is
        // kept here and put back by the destructor.
        alterStart = oUpdateFkt().StartDir;
        oUpdateFkt().StartDir = dir.path() + QStringLiteral("prog/");
        // A test may leave the language switch on; it is reset here, since the names of the
        // program item depend on it.
        oUpdateFkt().sprachumschaltung = false;
        QDir().mkpath(oUpdateFkt().StartDir);
        oWebSS().resetLastURL();
    }
    ~ServerFixture() override
    {
        oUpdateFkt().StartDir = alterStart;
        qdplatform::Registry::setStoreFiles(QString(), QString());
        // The connections are closed before the prefix and database services stop. The scratch
        // folder is a member and is destroyed after this body, so the database files are still
        // there while they are being closed.
        sqliteDriverListe().SchliesseConnections(false);
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
    // The signed manifest naming the bytes as rolle, of the running version.
    QByteArray signiere(const QByteArray &b, const QString &rolle,
                        const QString &version = TUpdateFkt::EigeneVersion()) const
    {
        // The manifest ties together three things that the update code checks: the name of the
        // file, its bytes and its version. Changing any one of them on the server must lead to a
        // refusal or a question.
        return key.manifest(rolle, b, version);
    }
    // Serves an archive and its signed manifest under the path; the program's address ends in
    // "/getdownload.htm/".
    void biete(const QByteArray &pfad, const QByteArray &archiv, bool signiert = true,
               const QString &version = TUpdateFkt::EigeneVersion())
    {
        // A route set here replaces an earlier one for the same path, so a test can offer a new
        // archive under the old address.
        srv.setze(pfad, Antwort{200, "OK", archiv});
        // The role is the last part of the path: "/download/vx6vorlagen.zip" gives
        // "vx6vorlagen.zip". The program's address ends in a slash and would give an empty role,
        // so its archive name is set by hand.
        const QString rolle = pfad.endsWith("/getdownload.htm/")
                                  ? QStringLiteral("qd6proupd2-64.zip")
                                  : QString::fromLatin1(pfad.mid(pfad.lastIndexOf('/') + 1));
        // Unsigned means that no signature route is written. A signature from an earlier call for
        // the same path stays on the server, so a case that wants none has to set a 404 there
        // itself.
        if (signiert)
            srv.setze(pfad + ".sig", Antwort{200, "OK", signiere(archiv, rolle, version)});
    }
    // Serves the update information with its signed manifest.
    void info(const QByteArray &text)
    {
        srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", text});
        // The manifest carries the running version 6.64.0. Tests about older and newer information
        // files therefore sign with versions of their own.
        srv.setze("/download/updinfoqd6-.txt.sig",
                  Antwort{200, "OK", signiere(text, QStringLiteral("updinfoqd6-.txt"))});
    }
    QString upd() const { return dir.path() + QStringLiteral("Update/"); }
    // A record with only the given item chosen.
    TUpdateCtrlRec rec(TUpdateRec TUpdateRecs::*item, int32_t size)
    {
        // The item is picked by member pointer, such as &TUpdateRecs::UHilfe, and ticked by hand,
        // so an archive test needs no information file. Further items can be ticked on the
        // returned record.
        TUpdateCtrlRec r;
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        (r.U.*item).checked = true;
        (r.U.*item).enabled = true;
        (r.U.*item).size = size;
        return r;
    }
    // Gathers what one run hands back: the output arguments of LadeDateien and both kinds of
    // progress. Each test makes a new one, as the reports are appended and never cleared.
    struct Lauf
    {
        int32_t FNewCount = 0;
        bool UpdateFehler = false;
        QString fehlerDir, zielDir;
        bool autostart = false;
        int32_t exe = 0;
        QStringList berichte;
        QList<TUpdateZipFortschritt> zip;
    };
    void lade(TUpdateCtrlRec &r, Lauf &l, std::function<void(bool &)> abbruchBei = {})
    {
        // Runs the real download with its progress captured. abbruchBei is called at each report
        // and may set the cancel flag.
        oUpdateFkt().LadeDateien(
            r, dir.path(),
            [&l, abbruchBei](enumUpdateFormFortschritt m, const QString &s, bool &abbruch) {
                // A report is stored as the number of its kind, a blank and the archive name, and
                // it is stored before the hook runs. A hook can thus read berichte.last() to learn
                // at which step it was called.
                l.berichte << QString::number(int(m)) + QLatin1Char(' ') + s;
                if (abbruchBei)
                    abbruchBei(abbruch);
            },
            nullptr, nullptr, l.FNewCount, l.UpdateFehler, l.fehlerDir, l.zielDir, l.autostart,
            l.exe, [&l](const TUpdateZipFortschritt &d) { l.zip << d; });
    }

    // The members below are built in this order and destroyed in reverse, so the server, the
    // folder and the key are still there when the hooks that use them are taken down.
    TestServer srv;
    qdtest::ScratchDataFolder dir;
    supporttest::Schluessel key;
    QString alterStart;
    QStringList fehler, fragen, hinweise;
    // Error messages that would open a box are collected here. Tests mostly expect an exact number
    // of them, so one more message fails a test just as one too few does.
    qdbase::Seam<void(const QString &)>::Scoped fehlerSeam =
        TUpdateFkt::fehler().scoped([this](const QString &t) { fehler << t; });
    qdbase::Seam<void(const QString &, const QString &)>::Scoped hinweisSeam =
        TUpdateFkt::hinweis().scoped([this](const QString &, const QString &t) { hinweise << t; });
    // The test's own public key takes the place of the built-in one; otherwise no manifest signed
    // by this fixture would be accepted.
    qdbase::Seam<QByteArray()>::Scoped schluesselSeam =
        TUpdateFkt::oeffentlicherSchluessel().scoped([this] { return key.oeffentlich(); });
    // Nothing is started. The call is noted as the program and its arguments joined by "|" and is
    // reported as successful, so the hand-over can be checked without a second process.
    qdbase::Seam<bool(const QString &, const QStringList &)>::Scoped starterSeam =
        TUpdateCtrl::starter().scoped([this](const QString &p, const QStringList &a) {
            gestartet << p + QLatin1Char('|') + a.join(QLatin1Char('|'));
            return true;
        });
    QStringList gestartet;
    int gespeichert = 0;
    QStringList fertig;
    qdbase::Seam<void(const QString &)>::Scoped fertigSeam =
        TUpdateFkt::fertig().scoped([this](const QString &t) { fertig << t; });
    // Saving the setups is only counted; the https test compares the number.
    qdbase::Seam<void()>::Scoped speicherSeam =
        TUpdateFkt::setupsSpeichern().scoped([this] { ++gespeichert; });
    QStringList seiten;
    // The fixture owns the panels and the factory returns bare pointers to them. The list also
    // shows how many panels a window asked for.
    std::vector<std::unique_ptr<Browser>> browser;
    qdbase::Seam<TqvWebbrowSchnitt *(QWidget *)>::Scoped browserSeam =
        WebbrowFabrik().scoped([this](QWidget *owner) -> TqvWebbrowSchnitt * {
            browser.push_back(std::make_unique<Browser>(owner, seiten));
            return browser.back().get();
        });
};

// Reads a whole signed information file through InfoLaden. The help line has size 0 and the beta
// item has no line at all; neither may be selectable afterwards.
TEST_F(ServerFixture, InfoFileFillsTheItems)
{
    info("QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\nQDNEUINFO;01.01.2026;Kurz\r\n"
         "VX6PREFIX-;01.01.2026;321\r\nPROGHILFEQD6;01.01.2026;0\r\n");
    TUpdateCtrlRec r;
    oUpdateFkt().ErstelleUpdateRec(r, dir.path());
    ASSERT_TRUE(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr));
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(r.U.UProgramm.checked);
    EXPECT_EQ(r.U.UProgramm.KurzInfo, "Kurz");
    EXPECT_TRUE(r.U.UPrefix.checked);
    EXPECT_EQ(r.U.UPrefix.size, 321);
    EXPECT_FALSE(r.U.UHilfe.enabled);
    EXPECT_FALSE(r.U.UBeta.enabled);
    // The accepted file stays in the update folder under its own name.
    EXPECT_TRUE(QFile::exists(upd() + "updinfoqd6-.txt"));
}

// What is offered comes only from an information file the maker signed.
TEST_F(ServerFixture, UnsignedOrTamperedInfoFileOffersNothing)
{
    const QByteArray text = "QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\nVX6PREFIX-;01.01.2026;321\r\n";
    // Each case breaks one link of the check. The altered text swaps 6.70.0 for 9.70.0, which
    // leaves its length the same, so only the checksum can notice it. The case "fremde Rolle" has
    // a valid signature, but one made for another file name.
    struct Fall
    {
        const char *name;
        QByteArray geliefert;
        QByteArray manifest; // empty: none on the server
        const char *text;
    } faelle[] = {
        {"unsigniert", text, {}, "Die Updateinfo ist nicht signiert"},
        {"verändert", QByteArray(text).replace("6.70.0", "9.70.0"),
         signiere(text, "updinfoqd6-.txt"), "Größe oder Prüfsumme"},
        {"fremde Rolle", text, signiere(text, "vx6prefix-.zip"), "gilt für eine andere Datei"},
        {"kaputtes Manifest", text, "signatur AAAA\n", "ist ungültig"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The list is emptied for each case, as exactly one message is expected below.
        fehler.clear();
        srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", f.geliefert});
        // An empty manifest is served as 404 and not just left out, because the route of the case
        // before would still answer.
        srv.setze("/download/updinfoqd6-.txt.sig", f.manifest.isEmpty()
                                                       ? Antwort{404, "Not Found", ""}
                                                       : Antwort{200, "OK", f.manifest});
        TUpdateCtrlRec r;
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        EXPECT_FALSE(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr));
        // One message and no more: it has to name the file and the cause together.
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(
            fehler[0].startsWith("Die Datei konnte nicht geladen werden. (updinfoqd6-.txt)"));
        EXPECT_TRUE(fehler[0].contains(QString::fromUtf8(f.text))) << qPrintable(fehler[0]);
        EXPECT_FALSE(r.U.UProgramm.enabled || r.U.UProgramm.checked);
        EXPECT_FALSE(r.U.UPrefix.enabled || r.U.UPrefix.checked);
        // No good file was loaded before in this test, so after a refusal there must be none at
        // all.
        EXPECT_FALSE(QFile::exists(upd() + "updinfoqd6-.txt"));
    }
}

// A signed information file older than the one last seen is a replay and offers nothing.
TEST_F(ServerFixture, AnOlderSignedInfoFileThanTheLastSeenOffersNothing)
{
    const QByteArray text = "QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\nVX6PREFIX-;01.01.2026;321\r\n";
    // The versions are compared with the highest one accepted so far: 6.50.10 passes after 6.50.2,
    // then 6.50.9 is refused because 9 is below 10, though as text it would come later. The last
    // case repeats 6.50.10: an equal version is not older, so loading the same file again works.
    struct Fall
    {
        const char *version;
        bool gilt;
    } faelle[] = {{"6.50.2", true}, {"6.50.10", true}, {"6.50.9", false}, {"6.50.10", true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.version);
        fehler.clear();
        srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", text});
        srv.setze("/download/updinfoqd6-.txt.sig",
                  Antwort{200, "OK", signiere(text, "updinfoqd6-.txt", f.version)});
        // A new record for each pass, so that a tick from an accepted file cannot pass for the
        // result of a refused one.
        TUpdateCtrlRec r;
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        EXPECT_EQ(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr), f.gilt);
        EXPECT_EQ(r.U.UPrefix.enabled, f.gilt);
        // A refused one leaves the last good file in place.
        EXPECT_TRUE(QFile::exists(upd() + "updinfoqd6-.txt"));
        if (f.gilt) {
            EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
        } else {
            ASSERT_EQ(fehler.size(), 1);
            EXPECT_TRUE(fehler[0].contains("ist älter als die zuletzt geladene (Version 6.50.10)"))
                << qPrintable(fehler[0]);
        }
    }
}

// The update manager's own reading takes a new information file only after its checks; a
// refused or broken download leaves the last good file as it was, and nothing else behind.
TEST_F(ServerFixture, ARefusedInfoDownloadKeepsTheLastGoodFile)
{
    // The good file and the unwanted one differ in text and offer different things, so both the
    // record and the stored file show which of them was taken.
    const QByteArray gut = "VX6PREFIX-;01.01.2026;321\r\n";
    const QByteArray boese = "QD6PROUPD2-64;01.01.2026;5000;9.0.0\r\nVX6PREFIX-;01.01.2026;7\r\n";
    // 3 << 20 is 3145728 bytes behind the ordinary text. The file is signed correctly, so it can
    // fail only by its size.
    const QByteArray riesig = boese + QByteArray(3 << 20, 'x');
    // Apart from "älter" the signed cases carry 6.90.0, which is newer than the loaded 6.80.0, so
    // their version cannot be the reason for the refusal. 6.79.0 is above the running 6.64.0 but
    // below 6.80.0, which shows that the last accepted file is the measure. The huge manifest
    // begins with a valid signature and is still treated as none.
    struct Fall
    {
        const char *name;
        QByteArray geliefert;
        QByteArray manifest; // empty: none on the server
        const char *text;
    } faelle[] = {
        {"unsigniert", boese, {}, "nicht signiert"},
        {"verändert", boese, signiere(gut, "updinfoqd6-.txt", "6.90.0"), "Prüfsumme"},
        {"zu groß", riesig, signiere(riesig, "updinfoqd6-.txt", "6.90.0"),
         "konnte nicht geladen werden"},
        {"riesiges Manifest", boese, signiere(boese, "updinfoqd6-.txt", "6.90.0") +
                                         QByteArray(100 << 10, '#'),
         "nicht signiert"},
        {"älter", boese, signiere(boese, "updinfoqd6-.txt", "6.79.0"), "ist älter"},
        {"fehlt", {}, {}, "konnte nicht geladen werden"},
    };
    // The starting point is a good file of version 6.80.0. This load sets both the stored file and
    // the remembered version on which the cases below are measured.
    srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", gut});
    srv.setze("/download/updinfoqd6-.txt.sig",
              Antwort{200, "OK", signiere(gut, "updinfoqd6-.txt", "6.80.0")});
    TUpdateCtrlRec r;
    oUpdateFkt().ErstelleUpdateRec(r, dir.path());
    ASSERT_TRUE(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        fehler.clear();
        srv.setze("/download/updinfoqd6-.txt", f.geliefert.isEmpty()
                                                   ? Antwort{404, "Not Found", ""}
                                                   : Antwort{200, "OK", f.geliefert});
        srv.setze("/download/updinfoqd6-.txt.sig", f.manifest.isEmpty()
                                                       ? Antwort{404, "Not Found", ""}
                                                       : Antwort{200, "OK", f.manifest});
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        EXPECT_FALSE(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr));
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(fehler[0].contains(QString::fromUtf8(f.text))) << qPrintable(fehler[0]);
        EXPECT_FALSE(r.U.UProgramm.checked || r.U.UPrefix.enabled);
        // The content is compared and not just the presence of the file, since a refused download
        // must not have overwritten it even for a moment that ends in an error.
        EXPECT_EQ(lies(upd() + "updinfoqd6-.txt"), gut);
        // The folder must hold exactly this one file: no partial download and no signature may be
        // left beside it.
        EXPECT_EQ(QDir(upd()).entryList(QDir::Files), QStringList{"updinfoqd6-.txt"});
    }
    // Several refused files carried 6.90.0. Had one of them raised the remembered version, the
    // maker's next file, say 6.81.0, would be turned down as too old.
    EXPECT_EQ(qdplatform::Registry::readString(schluessel(), "Infoversion"), "6.80.0");
}

// The background check takes only a signed information file of limited size that is not older
// than the last seen; anything else leaves the one there as it was.
TEST_F(ServerFixture, TheBackgroundCheckTakesOnlyASignedInfoFileOfLimitedSize)
{
    const QByteArray text = "QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\n";
    const QByteArray riesig(3 << 20, 'x');
    // The order of the cases matters: the first sets 6.80.0 as the last seen version, 6.70.0 is
    // then older and 6.81.0 newer. The added "X" and "Y" make the contents differ, so the stored
    // file tells which case was taken.
    struct Fall
    {
        const char *name;
        QByteArray geliefert;
        QByteArray manifest; // empty: none on the server
        bool gilt;
    } faelle[] = {
        {"signiert", text, signiere(text, "updinfoqd6-.txt", "6.80.0"), true},
        {"unsigniert", "QD6PROUPD2-64;01.01.2026;5000;9.0.0\r\n", {}, false},
        {"zu groß", riesig, signiere(riesig, "updinfoqd6-.txt", "6.90.0"), false},
        {"älter", text + "X", signiere(text + "X", "updinfoqd6-.txt", "6.70.0"), false},
        {"neuer", text + "Y", signiere(text + "Y", "updinfoqd6-.txt", "6.81.0"), true},
    };
    // The content of the last accepted case. It is not reset within the loop, because a refused
    // file must leave exactly this one in place.
    QByteArray erwartet;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        srv.setze("/download/updinfoqd6-.txt", Antwort{200, "OK", f.geliefert});
        srv.setze("/download/updinfoqd6-.txt.sig", f.manifest.isEmpty()
                                                       ? Antwort{404, "Not Found", ""}
                                                       : Antwort{200, "OK", f.manifest});
        int enden = 0;
        bool neu = false;
        // The call returns at once and says only that the check was started. The result comes
        // later through the callback, with true when a new file was taken.
        ASSERT_TRUE(oUpdateFkt().HoleInfoImHintergrund(dir.path(), [&](bool n) {
            ++enden;
            neu = n;
        }));
        QElapsedTimer uhr;
        uhr.start();
        // The server lives in this same thread, so waiting without handling events would keep it
        // from answering. After 10 seconds the loop gives up and the assertion below reports the
        // failure.
        while (enden == 0 && uhr.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(enden, 1);
        EXPECT_EQ(neu, f.gilt);
        if (f.gilt)
            erwartet = f.geliefert;
        EXPECT_EQ(lies(upd() + "updinfoqd6-.txt"), erwartet);
        EXPECT_EQ(QDir(upd()).entryList(QDir::Files), QStringList{"updinfoqd6-.txt"});
    }
}

TEST_F(ServerFixture, HttpsFailureAsksAndSwitchesHttpsOff)
{
    // The first answer decides whether a retry without https is made, the second whether https
    // stays off. When the retry fails, there is no second question, the error is shown and https
    // is on again. The setups are saved twice whenever https was switched off for a retry, and not
    // at all after a first "no".
    struct Fall
    {
        bool erstesJa;       // answer to the first question
        bool zweitesLadenOk; // the retry succeeds
        bool zweitesJa;      // answer to the second question
        bool httpsDanach;
        int fragen;
        bool fehlermeldung;
        int speichern;
    } faelle[] = {
        {true, true, true, false, 2, false, 2},
        {true, true, false, true, 2, false, 2},
        {true, false, false, true, 1, true, 2},
        {false, false, false, true, 1, true, 0},
    };
    for (const Fall &f : faelle) {
        oWebSS().resetLastURL();
        fehler.clear();
        gespeichert = 0;
        oSetups->getExtern()->Web.https_alle = true;
        // The route answers 404 until the question hook replaces it, so the first load fails in
        // all four cases.
        srv.setze("/download/updinfoqd6-.txt", Antwort{404, "Not Found", "weg"});
        int n = 0;
        QStringList texte;
        auto seam =
            TUpdateFkt::frage().scoped([&](const QString &c, const QString &u, const QString &t) {
                ++n;
                texte << c + "/" + u + "/" + t;
                // The hook stands in for the user and also looks at the state during the question:
                // at the first one https must still be on, at the second it must already be off.
                if (n == 1) {
                    EXPECT_TRUE(oSetups->getExtern()->Web.https_alle);
                    // The good file appears on the server only now, between the two attempts, so
                    // that the retry succeeds where the first attempt failed.
                    if (f.zweitesLadenOk)
                        info("VX6PREFIX-;01.01.2026;5\r\n");
                    return f.erstesJa;
                }
                EXPECT_FALSE(oSetups->getExtern()->Web.https_alle);
                return f.zweitesJa;
            });
        TUpdateCtrlRec r;
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr);
        EXPECT_EQ(n, f.fragen);
        EXPECT_EQ(gespeichert, f.speichern);
        ASSERT_FALSE(texte.isEmpty());
        EXPECT_TRUE(texte[0].startsWith("Update/Updateinfo/Die Updateinfo kann nicht über die "
                                        "sichere Webseite https://"));
        EXPECT_EQ(oSetups->getExtern()->Web.https_alle, f.httpsDanach);
        EXPECT_EQ(!fehler.isEmpty(), f.fehlermeldung);
        if (f.fehlermeldung) {
            EXPECT_EQ(fehler.value(0), "Die Datei konnte nicht geladen werden. (updinfoqd6-.txt)");
        }
        // What the retry loaded remains in force even if the second answer is "no". In the second
        // case https is on again and the prefix item is selectable all the same.
        EXPECT_EQ(r.U.UPrefix.enabled, f.zweitesLadenOk && f.erstesJa);
    }
    // Without https nothing is asked.
    oWebSS().resetLastURL();
    oSetups->getExtern()->Web.https_alle = false;
    srv.setze("/download/updinfoqd6-.txt", Antwort{404, "Not Found", "weg"});
    int n = 0;
    // The hook would count and agree; n staying 0 proves that it was not called.
    auto seam = TUpdateFkt::frage().scoped(
        [&](const QString &, const QString &, const QString &) { return ++n, true; });
    TUpdateCtrlRec r;
    oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr);
    EXPECT_EQ(n, 0);
}

// After "Ja" to the unsecured connection the information is fetched once more, over http, and
// the success reported is that of the http download.
TEST_F(ServerFixture, AfterYesToThePlainConnectionTheInfoIsFetchedOverHttp)
{
    // Without the local download folder the program uses the maker's own addresses, which is what
    // the redirection below waits for.
    qdplatform::Registry::write(schluessel(), "Downloadordner", QString());
    // The current network service is fetched here, before the hook replaces it. Fetching it inside
    // the hook would return the redirection itself.
    HerstellerNetz netz(NetzDienst()(), srv);
    auto netzSeam = NetzDienst().scoped([&netz] { return &netz; });
    const QString https = QStringLiteral("https://www.qardisto.de/download/updinfoqd6-.txt");
    const QString http = QStringLiteral("http://www.qardisto.de/download/updinfoqd6-.txt");
    // With true the http server has the file, with false it has not. Either way https fails first,
    // because the redirection sends it to an unknown path.
    for (const bool aufHttp : {true, false}) {
        SCOPED_TRACE(aufHttp);
        netz.adressen.clear();
        fehler.clear();
        oWebSS().resetLastURL();
        oSetups->getExtern()->Web.https_alle = true;
        if (aufHttp)
            info("VX6PREFIX-;01.01.2026;5\r\n");
        else
            srv.setze("/download/updinfoqd6-.txt", Antwort{404, "Not Found", "weg"});
        QStringList texte;
        auto seam = TUpdateFkt::frage().scoped(
            [&](const QString &, const QString &, const QString &t) { return texte << t, true; });
        TUpdateCtrlRec r;
        oUpdateFkt().ErstelleUpdateRec(r, dir.path());
        EXPECT_EQ(oUpdateFkt().InfoLaden(r, dir.path(), nullptr, nullptr), aufHttp);
        // Stops the test before the list is taken apart if fewer than two requests were made.
        ASSERT_GE(netz.adressen.size(), 2);
        EXPECT_EQ(netz.adressen.mid(0, 2), (QStringList{https, http}));
        if (aufHttp) {
            // The signature comes from where the information came from.
            EXPECT_EQ(netz.adressen.value(2), http + ".sig");
            ASSERT_EQ(texte.size(), 2);
            EXPECT_TRUE(texte[1].startsWith(
                "Das Laden über die ungesicherte Verbindung war erfolgreich."));
            EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
            EXPECT_TRUE(r.U.UPrefix.enabled);
            EXPECT_FALSE(oSetups->getExtern()->Web.https_alle);
        } else {
            // After the failed http attempt nothing else is asked: no signature is fetched for a
            // file that did not arrive, and no second question follows.
            EXPECT_EQ(netz.adressen.size(), 2);
            EXPECT_EQ(texte.size(), 1);
            EXPECT_EQ(fehler, QStringList{"Die Datei konnte nicht geladen werden. "
                                          "(updinfoqd6-.txt)"});
            EXPECT_TRUE(oSetups->getExtern()->Web.https_alle);
        }
    }
}

// The same few bytes are offered as program archive and as help archive. The size limit of 3000
// bytes holds for the program only, where so small an archive cannot be a real update.
TEST_F(ServerFixture, SmallProgramArchiveIsRefusedDataArchivesAreNot)
{
    const QByteArray klein = baueZip(dir.file("k.zip"), {{"liesmich.txt", "kurz"}});
    // Makes sure that the archive really is below the limit; otherwise the refusal expected here
    // would have another cause.
    ASSERT_LT(klein.size(), 3000);
    biete("/getdownload.htm/", klein);
    biete("/download/proghilfeqd6.zip", klein);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UProgramm, klein.size());
    // The help is ticked in addition. It comes after the program in the run and must still be
    // installed, which shows that one refused item does not end the run.
    r.U.UHilfe.checked = true;
    r.U.UHilfe.size = klein.size();
    Lauf l;
    lade(r, l);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_EQ(fehler[0], "Die Datei konnte nicht geladen werden. (qd6proupd2-64.zip)\n"
                         "Nehmen Sie mit der Hotline Kontakt auf.");
    EXPECT_FALSE(l.autostart);
    // The date of the last load moves only when the item went in. A stamp on a refused archive
    // would stop it from being offered again.
    EXPECT_EQ(r.U.UProgramm.letztesDatum, 0);
    EXPECT_EQ(r.U.UHilfe.letztesDatum, oDates().Today());
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "liesmich.txt"), "kurz");
    EXPECT_TRUE(l.berichte.contains(QString("%1 qd6proupd2-64.zip").arg(int(eUpdateFLadeNichtOK))));
}

TEST_F(ServerFixture, TamperedAndUnsignedArchivesChangeNothing)
{
    const QByteArray echt = baueZip(dir.file("v.zip"), {{"vorlage.qdv", "echt"}});
    // Flips bits in one byte in the middle. The length stays the same and the byte surely changes,
    // since it is combined with a value other than 0.
    QByteArray falsch = echt;
    falsch[falsch.size() / 2] = char(falsch[falsch.size() / 2] ^ 0x55);
    struct Fall
    {
        QByteArray geliefert;
        bool signiert;
        const char *meldung;
    } faelle[] = {
        {falsch, true, "stimmen nicht mit der Signatur überein"},
        {echt, false, "Die Datei ist nicht signiert"},
    };
    for (const Fall &f : faelle) {
        fehler.clear();
        // The signature of the case before is taken away first and set again only for a signed
        // case. Without this the unsigned case would still find the old signature.
        srv.setze("/download/vx6vorlagen.zip.sig", Antwort{404, "Not Found", ""});
        srv.setze("/download/vx6vorlagen.zip", Antwort{200, "OK", f.geliefert});
        // Signed is always the genuine archive, so the altered bytes delivered in the first case
        // do not match it.
        if (f.signiert)
            srv.setze("/download/vx6vorlagen.zip.sig",
                      Antwort{200, "OK", signiere(echt, QStringLiteral("vx6vorlagen.zip"))});
        TUpdateCtrlRec r = rec(&TUpdateRecs::UVorlagen, f.geliefert.size());
        Lauf l;
        lade(r, l);
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(fehler[0].contains(QString::fromUtf8(f.meldung))) << qPrintable(fehler[0]);
        EXPECT_FALSE(QFile::exists(oUpdateFkt().StartDir + "vorlage.qdv"));
        // A refused archive must not stay in the update folder, where a later step could take it
        // for a downloaded one.
        EXPECT_FALSE(QFile::exists(upd() + "vx6vorlagen.zip"));
        EXPECT_EQ(r.U.UVorlagen.letztesDatum, 0);
    }
    // The genuine archive goes in.
    fehler.clear();
    // The same archive, path and target as before, now with a matching signature. It shows that
    // the refusals came from the check alone and left nothing that blocks a later run.
    biete("/download/vx6vorlagen.zip", echt);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UVorlagen, echt.size());
    Lauf l;
    lade(r, l);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "vorlage.qdv"), "echt");
    EXPECT_EQ(r.U.UVorlagen.letztesDatum, oDates().Today());
}

// What is unpacked must be the bytes that were checked, not whatever the file name points to
// later.
TEST_F(ServerFixture, AnArchiveSwappedAfterTheCheckIsNotWhatGetsUnpacked)
{
    const QByteArray echt = baueZip(dir.file("v.zip"), {{"vorlage.qdv", "echt"}});
    const QByteArray fremd =
        baueZip(dir.file("f.zip"), {{"vorlage.qdv", "fremd"}, {"extra.qdv", "x"}});
    biete("/download/vx6vorlagen.zip", echt);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UVorlagen, echt.size());
    Lauf l;
    // Another process renames an unsigned archive onto the downloaded one once it is checked.
    lade(r, l, [&](bool &) {
        // Acts when the unpacking is announced, thus after the check. The report is already in the
        // list when this hook runs, so last() is the current step.
        if (l.berichte.last() == QString("%1 vx6vorlagen.zip").arg(int(eUPdateFExpandStart))) {
            // The old file is removed first because QFile::rename does not overwrite an existing
            // target.
            EXPECT_TRUE(QFile::remove(upd() + "vx6vorlagen.zip") &&
                        QFile::rename(dir.file("f.zip"), upd() + "vx6vorlagen.zip"));
        }
    });
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "vorlage.qdv"), "echt");
    EXPECT_FALSE(QFile::exists(oUpdateFkt().StartDir + "extra.qdv"));
    // The foreign archive still lies under the name, so the swap did take place and the result
    // above is not owed to a swap that failed.
    EXPECT_EQ(lies(upd() + "vx6vorlagen.zip"), fremd);
}

TEST_F(ServerFixture, UnsafeEntriesRefuseTheWholeArchive)
{
    // The good entry comes first in each archive. Unpacking entry by entry would already have
    // written it before the bad one was met, so its absence proves that the names are checked
    // beforehand. With the target "prog/", both "../boese.txt" and "unter/../../boese.txt" would
    // land in the folder above, where the test looks for them.
    const QList<QList<Eintrag>> archive = {
        {{"gut.txt", "a"}, {"../boese.txt", "b"}},
        {{"gut.txt", "a"}, {"unter/../../boese.txt", "b"}},
        {{"gut.txt", "a"}, {"/tmp/boese.txt", "b"}},
        {{"gut.txt", "a"}, {"verweis", "/etc/passwd", true}},
    };
    for (const QList<Eintrag> &a : archive) {
        fehler.clear();
        const QByteArray z = baueZip(dir.file("s.zip"), a);
        biete("/download/proghilfeqd6.zip", z);
        TUpdateCtrlRec r = rec(&TUpdateRecs::UHilfe, z.size());
        Lauf l;
        lade(r, l);
        ASSERT_EQ(fehler.size(), 1) << a.last().name.constData();
        EXPECT_TRUE(fehler[0].contains("unzulässigen")) << qPrintable(fehler[0]);
        EXPECT_FALSE(QFile::exists(oUpdateFkt().StartDir + "gut.txt"));
        EXPECT_FALSE(QFile::exists(dir.path() + "boese.txt"));
        EXPECT_FALSE(QFileInfo::exists(oUpdateFkt().StartDir + "verweis"));
        EXPECT_EQ(r.U.UHilfe.letztesDatum, 0);
        EXPECT_TRUE(
            l.berichte.contains(QString("%1 proghilfeqd6.zip").arg(int(eUpdateFExpandNichtOK))));
        // Not a single progress step was reported, so the archive was turned down before the
        // unpacking began.
        EXPECT_TRUE(l.zip.isEmpty());
    }
}

TEST_F(ServerFixture, FolderThatCannotBeMadeFailsTheUnpacking)
{
    // A plain file stands where the archive wants a folder.
    QFile hindernis(oUpdateFkt().StartDir + "unter");
    // Opening for writing creates the empty file, so a folder of the same name can no longer be
    // made.
    ASSERT_TRUE(hindernis.open(QIODevice::WriteOnly));
    hindernis.close();
    // The folder entry stands before the file, so the failure comes while there is still something
    // left to unpack.
    const QByteArray z = baueZip(dir.file("o.zip"), {{"unter/", ""}, {"danach.txt", "d"}});
    biete("/download/proghilfeqd6.zip", z);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UHilfe, z.size());
    Lauf l;
    lade(r, l);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains("nicht entpackt")) << qPrintable(fehler[0]);
    EXPECT_EQ(r.U.UHilfe.letztesDatum, 0);
    EXPECT_TRUE(
        l.berichte.contains(QString("%1 proghilfeqd6.zip").arg(int(eUpdateFExpandNichtOK))));
    // Here the names are fine and the unpacking does begin. The closing EndOfBatch must come even
    // after a failure, since it is the step by which a listener learns that the batch is over.
    ASSERT_FALSE(l.zip.isEmpty());
    EXPECT_EQ(l.zip.last().art, enumZipFortschritt::EndOfBatch);
}

TEST_F(ServerFixture, UnpackingReportsEveryFileAndByteAndFillsTheZipWindow)
{
    // Four entries, of which the folder does not count as a file: 3 files with 20000 + 0 + 9000 =
    // 29000 bytes.
    QByteArray a(20000, 'a'), c(9000, 'c');
    // A random beginning keeps the first file from being one long run of the same letter.
    randombytes_buf(a.data(), 5000);
    const QByteArray z = baueZip(
        dir.file("h.zip"), {{"a.chm", a}, {"leer.txt", ""}, {"unter/", ""}, {"unter/c.txt", c}});
    biete("/download/proghilfeqd6.zip", z);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UHilfe, z.size());
    Lauf l;
    // The classic layout's handler fills the zip window; snapshots show what it showed.
    TUpdateCtrl ctrl(nullptr, false);
    QStringList fenster;
    bool immerFenster = true;
    int gipfel = 0;
    // LadeDateien is called directly and not through lade(), because the handler here has to look
    // at the window at each step as well as record it.
    oUpdateFkt().LadeDateien(
        r, dir.path(), {}, nullptr, nullptr, l.FNewCount, l.UpdateFehler, l.fehlerDir, l.zielDir,
        l.autostart, l.exe, [&](const TUpdateZipFortschritt &d) {
            l.zip << d;
            // The window exists only while unpacking is going on, so the pointer is fetched anew
            // at each step and may be null.
            TZipMsgform *w = ZipMsgform();
            immerFenster = immerFenster && w && w->isVisible();
            if (!w)
                return;
            ctrl.ZipFortschritt(d);
            // The highest value is kept because the bar is set back at the end of the batch and
            // would no longer show that it was full.
            gipfel = std::max(gipfel, w->ProgressBar2->value());
            // Byte-wise steps are left out of the snapshots, as their number depends on the size
            // of the pieces. What remains is two totals, three files and the end, hence six
            // snapshots.
            if (d.art != enumZipFortschritt::ProgressUpdate)
                fenster << QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(w->FileBeingZipped->text(), w->StatusPanel0->text(),
                                    w->StatusPanel1->text())
                               .arg(w->ProgressBar1->value())
                               .arg(w->ProgressBar2->value());
        });
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "unter/c.txt"), c);
    EXPECT_TRUE(immerFenster);
    // The window must be gone once the run is over.
    EXPECT_EQ(ZipMsgform(), nullptr);

    const int64_t gesamt = a.size() + c.size();
    ASSERT_GE(l.zip.size(), 4);
    EXPECT_EQ(l.zip[0].art, enumZipFortschritt::TotalFiles2Process);
    EXPECT_EQ(l.zip[0].TotalCount, 3);
    EXPECT_EQ(l.zip[1].art, enumZipFortschritt::TotalSize2Process);
    EXPECT_EQ(l.zip[1].TotalSize, gesamt);
    EXPECT_EQ(l.zip.last().art, enumZipFortschritt::EndOfBatch);
    QStringList neu;
    int64_t vorher = 0;
    int stuecke = 0;
    for (const TUpdateZipFortschritt &d : std::as_const(l.zip)) {
        // The names are collected in the order they are unpacked. The folder "unter/" does not
        // appear among them.
        if (d.art == enumZipFortschritt::NewFile)
            neu << d.ItemName;
        if (d.art != enumZipFortschritt::ProgressUpdate)
            continue;
        ++stuecke;
        // The total position must grow with each piece. The empty file adds no bytes and so may
        // not report a piece of its own.
        EXPECT_GT(d.TotalPosition, vorher);
        EXPECT_LE(d.ItemPosition, d.ItemSize);
        EXPECT_EQ(d.TotalSize, gesamt);
        vorher = d.TotalPosition;
    }
    EXPECT_EQ(neu, (QStringList{"a.chm", "leer.txt", "unter/c.txt"}));
    EXPECT_GE(stuecke, 4);
    // The last position reached equals the announced total, so no byte was left out or counted
    // twice.
    EXPECT_EQ(vorher, gesamt);

    // 29000 / 1024 is cut off to 28 Kb.
    const QString kb = QStringLiteral("Total size: %1 Kb").arg(gesamt / 1024);
    ASSERT_EQ(fenster.size(), 6) << qPrintable(fenster.join('\n'));
    EXPECT_TRUE(fenster[0].endsWith("|3 files|1|0")) << qPrintable(fenster[0]);
    // After the first file the bar stands at 20000 * 100 / 29000, cut off to 68. The empty file
    // leaves it there, so the third file starts at 68 too. The last snapshot shows emptied texts
    // and both bars back at 1.
    EXPECT_EQ(fenster.mid(2),
              (QStringList{"a.chm|" + kb + "|3 files|1|1", "leer.txt|" + kb + "|3 files|1|68",
                           "unter/c.txt|" + kb + "|3 files|1|68", "|||1|1"}));
    EXPECT_EQ(gipfel, 100);
}

TEST_F(ServerFixture, CancelMarksTheRemainingItems)
{
    const QByteArray z = baueZip(dir.file("c.zip"), {{"x.txt", "x"}});
    biete("/download/vx6vorlagen.zip", z);
    biete("/download/proghilfeqd6.zip", z);
    biete("/download/vx6prefix-.zip", z);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UVorlagen, z.size());
    // Two more items are ticked, so that something is left over when the first one is cancelled.
    for (TUpdateRec *u : {&r.U.UHilfe, &r.U.UPrefix}) {
        u->checked = true;
        u->size = z.size();
    }
    Lauf l;
    // The user cancels while the templates download.
    lade(r, l, [](bool &abbruch) { abbruch = true; });
    // The hook asks for the cancel from the first report on, so it takes effect during the
    // templates. The two items after them are reported as cancelled; the running one gets no such
    // report.
    const QString abbruch = QString::number(int(eUpdateFLadeAbbruch));
    EXPECT_TRUE(l.berichte.contains(abbruch + " vx6prefix-.zip"))
        << qPrintable(l.berichte.join(','));
    EXPECT_TRUE(l.berichte.contains(abbruch + " proghilfeqd6.zip"));
    EXPECT_FALSE(l.berichte.contains(abbruch + " vx6vorlagen.zip"));
    // Reported as cancelled and also never requested from the server.
    EXPECT_EQ(srv.anzahl("/download/proghilfeqd6.zip"), 0);
    EXPECT_EQ(r.U.UHilfe.letztesDatum, 0);
    EXPECT_FALSE(l.autostart);
}

TEST_F(ServerFixture, ProgramArchiveInstalls)
{
    // Random bytes do not shrink in the archive.
    QByteArray gross(4000, '\0');
    // With 4000 random bytes the archive surely stays above the 3000 byte limit for program
    // archives, which is asserted below.
    randombytes_buf(gross.data(), size_t(gross.size()));
    // Three kinds of entries with three targets: a plain name goes to the program folder, "Daten/"
    // to the data folder and "Update/" to the update folder. The prefix folder itself is dropped,
    // so "Daten/neu.dat" ends up as "neu.dat".
    const QByteArray z = baueZip(
        dir.file("p.zip"),
        {{"qardisto.cfg", gross}, {"Daten/neu.dat", "daten"}, {"Update/qardisto.neu", "NEUEXE"}});
    ASSERT_GE(z.size(), 3000);
    biete("/download/qd6proupd2-64.zip", z);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UProgramm, z.size());
    // The address is set straight to the server's archive path instead of the one with the query,
    // so the role is derived from the path.
    r.U.UProgramm.Webname = srv.url("/download/qd6proupd2-64.zip");
    // The dated folder is noted before the run, so that its removal can be checked afterwards.
    const QString datiert = r.U.UProgramm.Zielordner;
    QFile alt(oUpdateFkt().StartDir + "qardisto.cfg");
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    Lauf l;
    lade(r, l);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));
    // Only with this flag does the later hand-over start the support centre, which the next step
    // of a program update depends on.
    EXPECT_TRUE(l.autostart);
    EXPECT_FALSE(l.UpdateFehler);
    EXPECT_EQ(l.exe, 6);
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "qardisto.cfg"), gross);
    // The old file is set aside during the swap at most; no copy with a "~" may stay behind.
    EXPECT_FALSE(QFile::exists(oUpdateFkt().StartDir + "qardisto.cfg~"));
    EXPECT_EQ(lies(dir.path() + "neu.dat"), "daten");
    EXPECT_EQ(lies(upd() + "qardisto.neu"), "NEUEXE");
    EXPECT_FALSE(QDir(datiert).exists());
    EXPECT_EQ(r.U.UProgramm.letztesDatum, oDates().Today());
    EXPECT_EQ(l.berichte.first(), QString("%1 qd6proupd2-64.zip").arg(int(eUpdateFUpdateStart)));
    EXPECT_EQ(l.berichte.last(), QString("%1 qd6proupd2-64.zip").arg(int(eUpdateFUpdateEnde)));
}

// A program archive goes in whole or not at all: a folder in the way of one file, or a rename
// of the swap that fails at any point, leaves every file as it was with one message that says
// so and why.
TEST_F(ServerFixture, AProgramArchiveGoesInWholeOrNotAtAll)
{
    QByteArray gross(4000, '\0');
    randombytes_buf(gross.data(), size_t(gross.size()));
    const QByteArray z = baueZip(
        dir.file("p.zip"),
        {{"qardisto.cfg", gross}, {"Daten/neu.dat", "daten"}, {"Update/qardisto.neu", "NEUEXE"}});
    const QString prog = oUpdateFkt().StartDir;
    // Offers the archive anew and runs a complete update with a fresh record, so the same step can
    // be repeated as often as the loop below needs it.
    const auto installiere = [&] {
        biete("/download/qd6proupd2-64.zip", z);
        TUpdateCtrlRec r = rec(&TUpdateRecs::UProgramm, z.size());
        r.U.UProgramm.Webname = srv.url("/download/qd6proupd2-64.zip");
        Lauf l;
        fehler.clear();
        lade(r, l);
        return l;
    };
    // The state before the update: the old configuration, no new data file and no new program.
    // isFile() is used for the last one because one case puts a folder of that name there on
    // purpose.
    const auto alt = [&] {
        return lies(prog + "qardisto.cfg") == "alt" && !QFile::exists(dir.path() + "neu.dat") &&
               !QFileInfo(upd() + "qardisto.neu").isFile();
    };
    // Looks in all three target folders for the temporary names of the swap. Hidden files are
    // included, since a leftover with a leading dot would otherwise be overlooked.
    const auto ohneReste = [&] {
        for (const QString &o : {prog, dir.path(), upd()})
            for (const QString &n : QDir(o).entryList(QDir::Files | QDir::Hidden))
                EXPECT_FALSE(n.contains(".qdneu") || n.contains(".qdalt") ||
                             n.contains(".qdupdate"))
                    << qPrintable(o + n);
    };
    // An ASSERT in here leaves only this lambda. The failure is still recorded and the test goes
    // on with the next case.
    const auto unveraendert = [&](const Lauf &l, const char *grund) {
        EXPECT_TRUE(alt());
        EXPECT_FALSE(l.autostart);
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('\n'));
        EXPECT_TRUE(fehler[0].contains("unverändert")) << qPrintable(fehler[0]);
        EXPECT_TRUE(fehler[0].contains(grund)) << qPrintable(fehler[0]);
        EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));
        ohneReste();
    };
    schreibe(prog + "qardisto.cfg", "alt");

    // A folder where the new program waits for its swap.
    ASSERT_TRUE(QDir().mkpath(upd() + "qardisto.neu"));
    unveraendert(installiere(), "An der Stelle der Datei liegt ein Ordner");
    ASSERT_TRUE(QDir(upd() + "qardisto.neu").removeRecursively());

    // Another process puts an update into the same folder meanwhile.
    {
        // flock ties the lock to the opened descriptor and not to the process. The lock held here
        // therefore also blocks the update running in this same process, just as a second program
        // would.
        const int fd = ::open(QFile::encodeName(prog).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        unveraendert(installiere(), "Ein anderes Update");
        ::close(fd);
    }

    // The disk refuses the n-th rename of the swap and every one after it.
    auto &umbenennen = qdbackup::dateiIO().umbenennen;
    // Walks through the swap one rename at a time: n = 1 lets the first one fail, n = 2 the
    // second, and so on. When a run makes fewer than n renames, none was refused and it must have
    // gone through. The number of renames thus need not be known here.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        int aufrufe = 0;
        // The current function is copied into the hook before the hook takes its place, so calling
        // it reaches the real rename and not the hook again.
        const auto s = umbenennen.scoped([&, echt = umbenennen](const QString &von,
                                                                      const QString &nach) {
            // Calls 1 to n - 1 pass. From the n-th on all fail, including any made to undo the
            // swap, so the old state must be reached without another successful rename through
            // this function.
            if (++aufrufe < n)
                return echt(von, nach);
            // The reason shown to the user is taken from errno, so it has to be set as a real
            // failure would set it.
            errno = EIO;
            return false;
        });
        const Lauf l = installiere();
        // A run that was not disturbed ends the loop. The runs before it left the old state, so
        // this one starts from the same files.
        if (aufrufe < n) {
            // Past the last rename: the run went through.
            EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
            EXPECT_TRUE(l.autostart);
            EXPECT_EQ(lies(prog + "qardisto.cfg"), gross);
            EXPECT_EQ(lies(dir.path() + "neu.dat"), "daten");
            EXPECT_EQ(lies(upd() + "qardisto.neu"), "NEUEXE");
            ohneReste();
            // At least three renames were tried, as many as there are files in the archive. A
            // lower number would mean that some file did not go through this function and was not
            // tested.
            EXPECT_GT(n, 3);
            break;
        }
        unveraendert(l, "Lese- oder Schreibfehler des Datenträgers");
    }
}

// A data archive (templates, help, prefix data) goes in whole or not at all: a folder in the
// way of one file, or the disk failing at any write or rename of the unpacking and the swap,
// leaves the target folder as it was, with no leftover beside it and one message that says so
// and why.
TEST_F(ServerFixture, ADataArchiveGoesInWholeOrNotAtAll)
{
    // Covers two files that replace old ones, one in a new subfolder and an empty folder, as
    // folders made by the update must also disappear after a failure.
    const QByteArray z =
        baueZip(dir.file("d.zip"),
                {{"a.qdv", "neu a"}, {"b.qdv", "neu b"}, {"lib/c.qdv", "neu c"}, {"leer/", ""}});
    // The three items differ in target and in errno value: EIO and ENOSPC must lead to different
    // reasons in the message. The prefix archive goes to the update folder, the other two to the
    // program folder.
    struct Fall
    {
        TUpdateRec TUpdateRecs::*item;
        QByteArray pfad;
        QString ziel;
        int nr; // how the disk fails
        const char *grund;
    } faelle[] = {
        {&TUpdateRecs::UVorlagen, "/download/vx6vorlagen.zip", oUpdateFkt().StartDir, EIO,
         "Lese- oder Schreibfehler des Datenträgers"},
        {&TUpdateRecs::UHilfe, "/download/proghilfeqd6.zip", oUpdateFkt().StartDir, ENOSPC,
         "Der Datenträger ist voll"},
        {&TUpdateRecs::UPrefix, "/download/vx6prefix-.zip", upd(), EIO,
         "Lese- oder Schreibfehler des Datenträgers"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.pfad.constData());
        const QString ziel = f.ziel;
        const auto installiere = [&] {
            biete(f.pfad, z);
            TUpdateCtrlRec r = rec(f.item, z.size());
            Lauf l;
            fehler.clear();
            lade(r, l);
            // The date stamp serves as the sign of success; it is set only when the archive went
            // in.
            return (r.U.*f.item).letztesDatum == oDates().Today();
        };
        // Here "b.qdv" is left out, since it is a folder in the first case and a file in the later
        // ones.
        const auto alt = [&] {
            return lies(ziel + "a.qdv") == "alt a" && !QFileInfo::exists(ziel + "lib") &&
                   !QFileInfo::exists(ziel + "leer");
        };
        const auto ohneReste = [&] {
            // The parent folder is searched too, as the archive may be unpacked beside the target
            // first. cleanPath drops the final slash; without that step absolutePath would give
            // the target itself and not the folder above it.
            for (const QString &o : {ziel, QFileInfo(QDir::cleanPath(ziel)).absolutePath() + "/"})
                for (const QString &n :
                     QDir(o).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                    EXPECT_FALSE(n.contains(".qdneu") || n.contains(".qdalt") ||
                                 n.contains(".qdupdate") || n.contains("qdentpacken"))
                        << qPrintable(o + n);
        };
        const auto unveraendert = [&](bool installiert, const char *grund) {
            EXPECT_FALSE(installiert);
            EXPECT_TRUE(alt());
            ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('\n'));
            EXPECT_TRUE(fehler[0].contains("unverändert")) << qPrintable(fehler[0]);
            EXPECT_TRUE(qdtest::nenntGrund(fehler[0], grund)) << qPrintable(fehler[0]);
            EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));
            ohneReste();
        };
        schreibe(ziel + "a.qdv", "alt a");

        // A folder where the second file goes.
        QFile::remove(ziel + "b.qdv");
        // The folder stands in the way of the second file, so the first could already have been
        // exchanged when the obstacle is met. It must then be back in its old state.
        ASSERT_TRUE(QDir().mkpath(ziel + "b.qdv"));
        unveraendert(installiere(), "An der Stelle der Datei liegt ein Ordner");
        ASSERT_TRUE(QDir(ziel + "b.qdv").removeRecursively());
        schreibe(ziel + "b.qdv", "alt b");

        // The disk refuses the n-th write or rename and every one after it.
        auto &io = qdbackup::dateiIO();
        // The same walk as for the program archive, but over writes and renames together. Each
        // failed run must leave the old state, from which the next one starts.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            // One counter for both hooks: n counts the calls in the order in which they really
            // happen, whether they write or rename.
            int aufrufe = 0;
            const auto s1 = io.umbenennen.scoped(
                [&, echt = io.umbenennen](const QString &von, const QString &nach) {
                    if (++aufrufe < n)
                        return echt(von, nach);
                    errno = f.nr;
                    return false;
                });
            const auto s2 = io.schreiben.scoped(
                [&, echt = io.schreiben](QIODevice &d, const char *p, int64_t m) {
                    if (++aufrufe < n)
                        return echt(d, p, m);
                    errno = f.nr;
                    // A negative count marks the write as failed, in contrast to a short write
                    // that gets some bytes through.
                    return int64_t(-1);
                });
            const bool installiert = installiere();
            if (aufrufe < n) {
                // Past the last write and rename: the archive went in whole.
                EXPECT_TRUE(installiert);
                EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
                EXPECT_EQ(lies(ziel + "a.qdv"), "neu a");
                EXPECT_EQ(lies(ziel + "b.qdv"), "neu b");
                EXPECT_EQ(lies(ziel + "lib/c.qdv"), "neu c");
                EXPECT_TRUE(QFileInfo(ziel + "leer").isDir());
                ohneReste();
                // At least six calls went through the hooks, which is one write and one rename for
                // each of the three files.
                EXPECT_GT(n, 6);
                break;
            }
            unveraendert(installiert, f.grund);
        }
        // Templates and help share the program folder. The new folders have to go before the next
        // item, or its check for the old state would find them there.
        ASSERT_TRUE(QDir(ziel + "lib").removeRecursively() && QDir(ziel).rmdir("leer"));
    }
}

// An SQLite database holding the one value.
QByteArray datenbank(const QString &ordner, const QByteArray &wert)
{
    // The name is made from the hex digits of the value, so blanks and dots in the value do no
    // harm. Different values give different files.
    const QString pfad = ordner + "/db-" + QString::fromLatin1(wert.toHex()) + ".sqlite";
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(pfad).constData(), &db);
    // The value is put between single quotes as it is, so it must not contain one itself.
    const QByteArray sql = "CREATE TABLE t(w TEXT); INSERT INTO t VALUES ('" + wert + "');";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // The database is closed first, so that the bytes read next are those of a finished file.
    sqlite3_close(db);
    return lies(pfad);
}

TEST_F(ServerFixture, ProgramArchiveKeepsTheUsersDatabasesAndRefusesADamagedDataDatabase)
{
    QByteArray gross(4000, '\0');
    randombytes_buf(gross.data(), size_t(gross.size()));
    const QString daten = dir.path();
    // These three belong to the user, while "daten.db" comes with the program and is exchanged by
    // an update.
    const QStringList nutzer = {"userdaten.db", "userLabel.db", "qsos.db"};
    QMap<QString, QByteArray> eigen;
    for (const QString &n : nutzer) {
        // Each database gets a content of its own, so a mix-up between them would be noticed as
        // well.
        eigen[n] = datenbank(dir.path(), "eigen " + n.toLatin1());
        schreibe(daten + n, eigen[n]);
    }
    schreibe(daten + "daten.db", supporttest::lieferdatenbank(dir.path(), "Lieferung alt"));
    // The archive brings this nearly empty database under each of the user's names. If one were
    // taken over, the user's own content would be gone and the comparison would fail.
    const QByteArray leer = datenbank(dir.path(), "leer");
    schreibe(oUpdateFkt().StartDir + "qardisto.cfg", "alt");
    const QByteArray neu = supporttest::lieferdatenbank(dir.path(), "Lieferung neu");

    // The data database and the configuration vary from call to call; the rest of the archive
    // stays the same. It also checks that the dated folder is gone, whether the update was taken
    // or refused.
    auto installiere = [&](const QByteArray &datenDb, const QByteArray &cfg) {
        QList<Eintrag> inhalt = {
            {"qardisto.cfg", cfg}, {"Daten/daten.db", datenDb}, {"Daten/neu.dat", "daten"}};
        for (const QString &n : nutzer)
            inhalt.append({"Daten/" + n.toLatin1(), leer});
        const QByteArray z = baueZip(dir.file("p.zip"), inhalt);
        biete("/download/qd6proupd2-64.zip", z);
        TUpdateCtrlRec r = rec(&TUpdateRecs::UProgramm, z.size());
        r.U.UProgramm.Webname = srv.url("/download/qd6proupd2-64.zip");
        Lauf l;
        lade(r, l);
        EXPECT_FALSE(QDir(r.U.UProgramm.Zielordner).exists());
        return l;
    };

    // A sound data database is taken, the user's databases stay as they were.
    Lauf l = installiere(neu, gross);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_TRUE(l.autostart);
    for (const QString &n : nutzer)
        EXPECT_EQ(lies(daten + n), eigen[n]) << qPrintable(n);
    EXPECT_EQ(lies(daten + "daten.db"), neu);
    EXPECT_EQ(lies(daten + "neu.dat"), "daten");
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "qardisto.cfg"), gross);

    // A damaged one refuses the whole update: no data file, no program file changes.
    QFile::remove(daten + "neu.dat");
    // The file is cut to a little over half, and one more byte is changed. Offset 100 is the first
    // byte behind the SQLite file header and gives the type of the first page, so the damage hits
    // the part every reader starts with.
    QByteArray kaputt = neu;
    kaputt.truncate(kaputt.size() / 2 + 100);
    kaputt[100] = char(kaputt[100] ^ 0x7f);
    // A second random configuration, because with the same bytes as before the test could not tell
    // whether the program file was exchanged.
    QByteArray anders(4000, '\0');
    randombytes_buf(anders.data(), size_t(anders.size()));
    l = installiere(kaputt, anders);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains("daten.db des Updates ist beschädigt")) << qPrintable(fehler[0]);
    EXPECT_FALSE(l.autostart);
    EXPECT_EQ(lies(daten + "daten.db"), neu);
    // "neu.dat" was removed above. If it were there now, a part of the refused archive would have
    // been installed.
    EXPECT_FALSE(QFile::exists(daten + "neu.dat"));
    EXPECT_FALSE(QFile::exists(daten + "daten.db.neu"));
    for (const QString &n : nutzer)
        EXPECT_EQ(lies(daten + n), eigen[n]) << qPrintable(n);
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "qardisto.cfg"), gross);

    // A sound but empty database has none of the tables the program reads: refused alike.
    const QByteArray ohneTabellen =
        supporttest::sqliteDatei(dir.path(), "ohne Tabellen", "PRAGMA user_version = 6;");
    // Makes sure that the helper produced a real file; an empty one would be refused for another
    // reason.
    ASSERT_FALSE(ohneTabellen.isEmpty());
    fehler.clear();
    l = installiere(ohneTabellen, anders);
    ASSERT_EQ(fehler.size(), 1);
    // The message lists the absent tables by name, so it must come from a check of the structure
    // and not from the damage check above.
    EXPECT_TRUE(fehler[0].contains("daten.db des Updates fehlen Tabellen oder Spalten, die das "
                                   "Programm liest (QDPREFIX, QDPREFIXspec, VEMP1001, VEMP1002)"))
        << qPrintable(fehler[0]);
    EXPECT_FALSE(l.autostart);
    EXPECT_EQ(lies(daten + "daten.db"), neu);
    EXPECT_FALSE(QFile::exists(daten + "neu.dat"));
    EXPECT_FALSE(QFile::exists(daten + "daten.db.neu"));
    EXPECT_EQ(lies(oUpdateFkt().StartDir + "qardisto.cfg"), gross);
}

// A program archive carries the program archive's name and no older version unless the user
// asks for it.
TEST_F(ServerFixture, ProgramArchiveNeedsItsRoleAndNoOlderVersionUnasked)
{
    QByteArray gross(4000, '\0');
    randombytes_buf(gross.data(), size_t(gross.size()));
    const QByteArray z =
        baueZip(dir.file("p.zip"), {{"Update/qardisto.neu", "NEUEXE"}, {"zufall.bin", gross}});
    // The wrong role is refused without a question, even though the user would say yes. 6.10.0 is
    // below the running 6.64.0, so the answer decides. 6.99.1 is newer and goes in unasked,
    // although the hook would answer no.
    struct Fall
    {
        const char *name;
        QString rolle;
        QString version;
        bool antwort;
        int fragen;
        const char *text; // empty: installed
    } faelle[] = {
        {"Hilfe als Programm", "proghilfeqd6.zip", TUpdateFkt::EigeneVersion(), true, 0,
         "gilt für eine andere Datei (proghilfeqd6.zip)"},
        {"älter, abgelehnt", "qd6proupd2-64.zip", "6.10.0", false, 1, "die älter ist"},
        {"älter, gewünscht", "qd6proupd2-64.zip", "6.10.0", true, 1, ""},
        {"neuer", "qd6proupd2-64.zip", "6.99.1", false, 0, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        fehler.clear();
        // Removes what an earlier case installed, so that the file found below can only come from
        // this one.
        QFile::remove(upd() + "qardisto.neu");
        srv.setze("/download/qd6proupd2-64.zip", Antwort{200, "OK", z});
        srv.setze("/download/qd6proupd2-64.zip.sig",
                  Antwort{200, "OK", signiere(z, f.rolle, f.version)});
        int fragen = 0;
        auto frage =
            TUpdateFkt::frage().scoped([&](const QString &, const QString &, const QString &t) {
                ++fragen;
                // The question has to name the version, so that the user knows what would be
                // installed.
                EXPECT_TRUE(t.contains(f.version)) << qPrintable(t);
                return f.antwort;
            });
        TUpdateCtrlRec r = rec(&TUpdateRecs::UProgramm, z.size());
        r.U.UProgramm.Webname = srv.url("/download/qd6proupd2-64.zip");
        Lauf l;
        lade(r, l);
        EXPECT_EQ(fragen, f.fragen);
        if (*f.text) {
            ASSERT_EQ(fehler.size(), 1);
            EXPECT_TRUE(fehler[0].contains(QString::fromUtf8(f.text))) << qPrintable(fehler[0]);
            EXPECT_FALSE(QFile::exists(upd() + "qardisto.neu"));
            EXPECT_FALSE(l.autostart);
        } else {
            EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
            EXPECT_EQ(lies(upd() + "qardisto.neu"), "NEUEXE");
        }
    }
}

TEST_F(ServerFixture, PrefixCsvRefillsTheTables)
{
    // Three lines, of which the middle one has an empty first column and is skipped, so two
    // prefixes remain. The numbers "10,5" and "51.25" show that comma and point are both read as
    // decimal sign.
    QByteArray csv = "DL;DL;;14;28;EU;Bundesrepublik Deutschland;DARC;JO40;12;34;100;200;300;"
                     "10,5;DA;51.25;X;230;DK;+;-1;Bemerkung;400;DB;DL;S;P\r\n"
                     ";leer;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
                     "F;F;;14;27;EU;France;REF;JN18;1;2;0;0;0;2;;48;;227;;-;1;;0;;F;;\r\n";
    // The file starts with a UTF-8 byte order mark. It must not become part of the first field.
    QByteArray spez = "\xEF\xBB\xBF"
                      "DA0HQ;DL;14;28;EU;Deutschland;JO31;x;Y;Sonder;DL\r\n";
    const QByteArray z =
        baueZip(dir.file("pf.zip"), {{"vx6prefix.csv", csv}, {"vx6prefixs.csv", spez}});
    biete("/download/vx6prefix-.zip", z);
    TUpdateCtrlRec r = rec(&TUpdateRecs::UPrefix, z.size());
    Lauf l;
    lade(r, l);
    ASSERT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_EQ(r.U.UPrefix.letztesDatum, oDates().Today());

    // A new table object reads the values back from the database, so the test sees what was stored
    // and not what the import held in memory.
    TdbPrefix p(ePrefix, eTreiberSQLite);
    int n = 0;
    TPrefix dl{};
    for (bool w = p.Erste(1, eDBLimitAll); w; w = p.Naechste(false, true)) {
        ++n;
        if (p.GetRecPrefix().Prefix.str() == "DL")
            dl = p.GetRecPrefix();
    }
    EXPECT_EQ(n, 2);
    // The fields follow the columns of the line from left to right, with the third column empty. A
    // shift by one column would put values such as 12, 34, 100, 200 and 300 into the wrong fields.
    EXPECT_EQ(dl.DXCC.str(), "DL");
    EXPECT_EQ(dl.WAZ.str(), "14");
    EXPECT_EQ(dl.ITU.str(), "28");
    EXPECT_EQ(dl.Continent.str(), "EU");
    EXPECT_EQ(dl.Country.str(), "Bundesrepublik Deutschland");
    EXPECT_EQ(dl.QSLBureau.str(), "DARC");
    EXPECT_EQ(dl.LOC.str(), "JO40");
    EXPECT_EQ(dl.globusx, 12);
    EXPECT_EQ(dl.globusy, 34);
    EXPECT_EQ(dl.seit, 100);
    EXPECT_EQ(dl.bis, 200);
    EXPECT_EQ(dl.DXCC2bis, 300);
    EXPECT_FLOAT_EQ(dl.gLaenge, 10.5f);
    EXPECT_EQ(dl.DXCC2.str(), "DA");
    EXPECT_FLOAT_EQ(dl.Breite, 51.25f);
    EXPECT_EQ(dl.VonChar, 'X');
    EXPECT_EQ(dl.ADIFNr, 230);
    EXPECT_EQ(dl.wiePref.str(), "DK");
    // The column holds "+" for this prefix; any value other than 0 is accepted as set.
    EXPECT_NE(dl.inoff, 0);
    EXPECT_EQ(dl.ZeitZ, -1);
    EXPECT_EQ(dl.Bemerk.str(), "Bemerkung");
    EXPECT_EQ(int32_t(dl.DXCC3bis), 400);
    EXPECT_EQ(dl.DXCC3.str(), "DB");
    EXPECT_EQ(dl.WAE.str(), "DL");
    EXPECT_EQ(dl.sel, 'S');
    EXPECT_EQ(dl.istPref, 'P');

    TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
    ASSERT_TRUE(s.Erste(1, eDBLimitAll));
    const TPrefix sp = s.GetRecPrefix();
    EXPECT_EQ(sp.Country.str(), "Deutschland");
    EXPECT_EQ(sp.istPref, 'Y');
    EXPECT_EQ(sp.Bemerk.str(), "Sonder");
    // The special table holds exactly the one line, so nothing from the main file got into it.
    EXPECT_FALSE(s.Naechste(false, true));

    // A file without a usable line keeps the table.
    fehler.clear();
    QDir().mkpath(upd());
    QFile leer(upd() + "vx6prefix.csv");
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.write(";nur;leere;Spalte\r\n");
    leer.close();
    // Only the unusable main file is left in the folder, so the old special file cannot make the
    // import look successful.
    QFile::remove(upd() + "vx6prefixs.csv");
    // Called directly on the folder, without a download: what counts here is only that an import
    // without a single prefix fails before it empties the table.
    EXPECT_FALSE(oUpdateFkt().ImportierePrefix(upd()));
    EXPECT_EQ(fehler.size(), 1);
    TdbPrefix p2(ePrefix, eTreiberSQLite);
    int m = 0;
    for (bool w = p2.Erste(1, eDBLimitAll); w; w = p2.Naechste(false, true))
        ++m;
    // Still the two prefixes of the import above.
    EXPECT_EQ(m, 2);
}

// The data disk failing while a prefix update is taken over, at each point of the write and
// from a part of its writes on: both tables keep the former prefixes, one message names the
// cause, and the update is not recorded as installed.
struct MitVollerPlatte
{
    qdtest::VollePlatte platte; // in place before the fixture opens a database
};
// Base classes are built from left to right, so the disk hook comes first and is removed last,
// after the databases are closed. Swapping the two would open databases that the hook does not
// see.
struct PrefixPlatte : MitVollerPlatte, ServerFixture
{
};

TEST_F(PrefixPlatte, AFailingDiskKeepsBothTablesAndIsOneMessage)
{
    // The special part gets its byte order mark here, so the callers pass plain lines.
    const auto archiv = [&](const char *name, const QByteArray &csv, const QByteArray &spez) {
        return baueZip(dir.file(name), {{"vx6prefix.csv", csv},
                                        {"vx6prefixs.csv", "\xEF\xBB\xBF" + spez}});
    };
    const QByteArray alt =
        archiv("alt.zip",
               "DL;DL;;14;28;EU;Deutschland;DARC;JO40\r\nF;F;;14;27;EU;France;REF;JN18\r\n",
               "DA0HQ;DL;14;28;EU;Deutschland;JO31;x;Y;Sonder;DL\r\n");
    QByteArray zeilen;
    // 300 prefixes cause enough writing for a quarter, half and three quarters of it to fall on
    // different points of the import.
    for (int i = 0; i < 300; ++i)
        zeilen += QStringLiteral("O%1;OE;;15;28;EU;Österreich;OEVSV;JN78\r\n").arg(i).toUtf8();
    const QByteArray neu = archiv("neu.zip", zeilen, "OE0HQ;OE;15;28;EU;Österreich;JN78;x;Y;;OE\r\n");
    // Both tables as one list, with a "+" before entries of the special table. One comparison thus
    // shows whether both tables kept their content.
    const auto inhalt = [] {
        QStringList r;
        TdbPrefix p(ePrefix, eTreiberSQLite);
        for (bool w = p.Erste(1, eDBLimitAll); w; w = p.Naechste(false, true))
            r << p.GetRecPrefix().Prefix.str();
        TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
        for (bool w = s.Erste(1, eDBLimitAll); w; w = s.Naechste(false, true))
            r << QLatin1Char('+') + s.GetRecPrefix().Country.str();
        return r;
    };
    QStringList meldungen;
    // The return value is the hook that was set before; it is put back at the end of the test.
    const auto dbHook = qddata::setDbMeldungHook(
        [&](qddata::DbMeldungArt, const QString &t) { meldungen << t; });
    // The update of archiv on the disk as stelle leaves it; answers its messages.
    const auto update = [&](const QByteArray &z, const std::function<void()> &stelle) {
        biete("/download/vx6prefix-.zip", z);
        TUpdateCtrlRec r = rec(&TUpdateRecs::UPrefix, z.size());
        fehler.clear();
        meldungen.clear();
        Lauf l;
        // The fault is armed last, when the archive is already built and offered, so only the
        // update itself meets it.
        stelle();
        lade(r, l);
        // The disk works again before anything is checked, since reading the tables afterwards
        // must not run into the fault.
        platte.voll = false;
        platte.vollAb = -1;
        // The date stamp and the error list must agree: stamped without an error, and not stamped
        // with one.
        EXPECT_EQ(r.U.UPrefix.letztesDatum == oDates().Today(), fehler.isEmpty());
        return fehler + meldungen;
    };
    // A run without a fault that counts the writes. The limit LONG_MAX is never reached; it only
    // puts the counting by number of writes in place.
    ASSERT_EQ(update(neu, [&] {
                  platte.schreibzugriffe = 0;
                  platte.vollAb = LONG_MAX;
              }),
              QStringList());
    const long schreibzugriffe = platte.schreibzugriffe;
    // 300 prefixes and one special entry.
    ASSERT_EQ(inhalt().size(), 301);
    // Puts the former prefixes back, as the counting run has replaced them. Each case below must
    // end with this content again.
    ASSERT_EQ(update(alt, [] {}), QStringList());
    const QStringList vorher = inhalt();
    ASSERT_EQ(vorher, QStringList({"DL", "F", "+Deutschland"}));

    // Each point of the write, then a quarter, half and three quarters of the writes.
    struct Fall
    {
        qdtest::PlattenFall stelle;
        long teil; // percent of the writes from which on the disk is full; 0: at stelle
    };
    // First the named points of a write, each with teil 0, then three cases in which the disk
    // fills up after a share of the counted writes.
    std::vector<Fall> faelle;
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle)
        faelle.push_back({f, 0});
    for (long teil : {25L, 50L, 75L})
        faelle.push_back({{"Teil", qdtest::VollePlatte::Stelle::Schreiben, SQLITE_FULL,
                           "Der Datenträger ist voll"},
                          teil});
    for (const Fall &fall : faelle) {
        const qdtest::PlattenFall &f = fall.stelle;
        SCOPED_TRACE(std::string(f.name) + ' ' + std::to_string(fall.teil));
        const QStringList b = update(neu, [&] {
            platte.stelle = f.stelle;
            platte.fehler = f.code;
            platte.schreibzugriffe = 0;
            // With 200 counted writes, 25 percent sets the limit to 50. The lower bound of 1 keeps
            // a small count from giving 0.
            if (fall.teil > 0)
                platte.vollAb = std::max(1L, schreibzugriffe * fall.teil / 100);
            else
                platte.voll = true;
        });
        // Error messages and database messages are counted together, so a second message from the
        // lower layer would fail here.
        ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
        EXPECT_TRUE(b[0].contains(qdtest::inKlammern(f.grund))) << qPrintable(b[0]);
        EXPECT_TRUE(b[0].contains(QStringLiteral("die bisherigen Präfixdaten bleiben erhalten")))
            << qPrintable(b[0]);
        // The user gets the reason in the program's own words; none of the database engine's texts
        // may show through, in whatever case they are written.
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive)) << qPrintable(b[0]);
        EXPECT_EQ(inhalt(), vorher);
    }
    qddata::setDbMeldungHook(dbHook);
}

// ---------------------------------------------------------------- hand-over

TEST_F(ServerFixture, HandOverStartsTheSupportCentreOrSaysItIsMissing)
{
    TUpdateCtrl c(nullptr, false);
    // Without the autostart flag nothing happens at all: no start and no message either.
    EXPECT_FALSE(c.DoAutostart());
    EXPECT_TRUE(gestartet.isEmpty());
    EXPECT_TRUE(hinweise.isEmpty());

    c.autostart = true;
    // The flag is set, but there is no "qdsupport" in the program folder yet, so an error is shown
    // and nothing is started.
    EXPECT_FALSE(c.DoAutostart());
    EXPECT_TRUE(gestartet.isEmpty());
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains("Supportcenter konnte nicht gestartet werden"));

    const QString prog = oUpdateFkt().StartDir + "qdsupport";
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // Needs the right to execute to pass as a program. Its content is not run, since the starter
    // hook only records the call.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(c.DoAutostart());
    EXPECT_EQ(gestartet, QStringList{prog + "|auto"});

    // Program files still in the dated folder: started from there with both folders.
    gestartet.clear();
    const QString datiert = upd() + "260101120000/";
    QDir().mkpath(datiert);
    QFile::copy(prog, datiert + "qdsupport");
    // The rights are set again on the copy, so that it is executable whatever the copying did.
    QFile(datiert + "qdsupport").setPermissions(f.permissions());
    // After a failed exchange the new files still lie in the dated folder, and the support centre
    // has to finish the job. It gets the source and the target folder as arguments instead of
    // "auto".
    c.UpdateFehler = true;
    c.UpdateFehlerDir = datiert;
    EXPECT_TRUE(c.DoAutostart());
    EXPECT_EQ(gestartet,
              QStringList{datiert + "qdsupport|" + datiert + "|" + oUpdateFkt().StartDir});
}

TEST_F(ServerFixture, TheWindowsHelpButtonGivesTheHelpNotice)
{
    QList<int32_t> kontexte;
    // Collects the help contexts instead of opening the help.
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t k) { kontexte << k; });
    ASSERT_TRUE(StartUpdate(nullptr, false));
    TUpdateCtrl *c = aktuellerUpdateCtrl();
    ASSERT_TRUE(c && c->Form);
    // click() runs the handler before it returns, so the result can be checked right away.
    c->Form->findChild<QPushButton *>("btnHilfeVx4")->click();
    EXPECT_EQ(kontexte.size(), 1);
    // Takes the window and its controller away. Left open, they would make the next StartUpdate
    // fail, as only one window is allowed at a time.
    EXPECT_TRUE(EntferneWennVohanden());
}

TEST_F(ServerFixture, WindowLoadsInfoAndCancelMarksTheRest)
{
    const QByteArray z = baueZip(dir.file("w.zip"), {{"w.txt", "w"}});
    // Both items get the size of the same small archive; the run loads the prefix data first and
    // the help after it.
    info("PROGHILFEQD6;01.01.2026;" + QByteArray::number(z.size()) + "\r\nVX6PREFIX-;01.01.2026;" +
         QByteArray::number(z.size()) + "\r\n");
    // The prefix archive (loaded before the help) arrives slowly, so that the user can cancel
    // while it loads.
    Antwort langsam{200, "OK", z};
    // 64 bytes every 40 milliseconds: an archive of 150 bytes takes three pieces and about 120
    // milliseconds, long enough for a timer that looks every 2 milliseconds.
    langsam.stueck = 64;
    langsam.pauseMs = 40;
    srv.setze("/download/vx6prefix-.zip", langsam);
    srv.setze("/download/vx6prefix-.zip.sig",
              Antwort{200, "OK", signiere(z, QStringLiteral("vx6prefix-.zip"))});
    biete("/download/proghilfeqd6.zip", z);

    ASSERT_TRUE(StartUpdate(nullptr, false));
    TUpdateCtrl *c = aktuellerUpdateCtrl();
    TUpdateForm &f = *c->Form;
    auto *start = f.findChild<QPushButton *>("btnStartvx4");
    // There is nothing to download before the information is loaded, so the start button is still
    // locked.
    EXPECT_FALSE(start->isEnabled());
    // A second call while the window is open is refused and leaves the first window as it is.
    EXPECT_FALSE(StartUpdate(nullptr, false));
    // The click comes back only when the information is loaded, so the boxes can be checked
    // directly behind it.
    f.findChild<QPushButton *>("btnInfovx4")->click();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(f.findChild<QCheckBox *>("cHilfe")->isChecked());
    EXPECT_TRUE(f.findChild<QCheckBox *>("cPrefix")->isChecked());
    EXPECT_EQ(f.findChild<QLabel *>("lsizeHilfe")->text(), QString::number(z.size()));

    // The user cancels once the prefix archive has been asked for.
    QTimer abbruch;
    // The user is played by a timer that asks the server whether the archive was requested. The
    // same button starts and cancels: a click during the run is the cancel. The timer stops itself
    // first, so that it does not click twice.
    QObject::connect(&abbruch, &QTimer::timeout, start, [&] {
        if (srv.anzahl("/download/vx6prefix-.zip") > 0) {
            abbruch.stop();
            start->click();
        }
    });
    abbruch.start(2);
    // This click lasts as long as the whole run. The events handled meanwhile let both the server
    // and the timer work.
    start->click();
    // Proves that the cancel really was clicked and that the run did not just end before it.
    EXPECT_FALSE(abbruch.isActive());
    EXPECT_EQ(f.findChild<QCheckBox *>("cHilfe")->text(), "abgebrochen");
    EXPECT_EQ(srv.anzahl("/download/proghilfeqd6.zip"), 0);
    EXPECT_EQ(start->text(), "&Download starten");
    EXPECT_TRUE(hinweise.isEmpty());
    EXPECT_EQ(fertig, QStringList{"Update beendet.\r\n\r\nFalls Ihre Internetverbindung noch "
                                  "besteht, so können Sie diese jetzt beenden."});
    EXPECT_TRUE(gestartet.isEmpty());
    // The prefix archive loading at the cancel is kept but neither unpacked nor stamped.
    EXPECT_TRUE(QFile::exists(upd() + "vx6prefix-.zip"));
    EXPECT_FALSE(QFile::exists(upd() + "w.txt"));
    // Neither the cancelled item nor the one after it is stamped, so both will be offered again.
    EXPECT_EQ(oSetups->getWeitere()->Upd.UpdLetztPrefix, 0);
    EXPECT_EQ(oSetups->getWeitere()->Upd.UpdLetztHilfe, 0);
    EXPECT_TRUE(EntferneWennVohanden());
    // The second call finds nothing left to remove and says so.
    EXPECT_FALSE(EntferneWennVohanden());
}

// A cancel while the program archive loads: the program is not installed, and every item
// chosen after it shows "abgebrochen" and is not downloaded.
TEST_F(ServerFixture, WindowCancelDuringTheProgramArchiveMarksTheFollowingItems)
{
    // Both addresses are cleared, so the program asks for the archive under the maker's address
    // with the query, and the redirection leads it to the local server.
    qdplatform::Registry::write(schluessel(), "Downloadordner", QString());
    qdplatform::Registry::write(schluessel(), "Basisadresse", QString());
    HerstellerNetz netz(NetzDienst()(), srv);
    auto netzSeam = NetzDienst().scoped([&netz] { return &netz; });
    // At 256 bytes every 20 milliseconds, 6000 random bytes alone need 24 pieces, or close to half
    // a second. The cancel thus falls well within the download.
    QByteArray gross(6000, '\0');
    randombytes_buf(gross.data(), size_t(gross.size()));
    const QByteArray programm =
        baueZip(dir.file("p.zip"), {{"Update/qardisto.neu", "NEUEXE"}, {"zufall.bin", gross}});
    const QByteArray z = baueZip(dir.file("d.zip"), {{"d.txt", "d"}});
    info("QD6PROUPD2-64;01.01.2026;" + QByteArray::number(programm.size()) +
         ";6.99.0\r\nPROGHILFEQD6;01.01.2026;" + QByteArray::number(z.size()) +
         "\r\nVX6PREFIX-;01.01.2026;" + QByteArray::number(z.size()) + "\r\n");
    // The program archive arrives in pieces, so that the cancel comes while it loads.
    Antwort langsam{200, "OK", programm};
    langsam.stueck = 256;
    langsam.pauseMs = 20;
    srv.setze("/download/qd6proupd2-64.zip", langsam);
    srv.setze("/download/qd6proupd2-64.zip.sig",
              Antwort{200, "OK", signiere(programm, QStringLiteral("qd6proupd2-64.zip"))});
    biete("/download/proghilfeqd6.zip", z);
    biete("/download/vx6prefix-.zip", z);

    ASSERT_TRUE(StartUpdate(nullptr, false));
    TUpdateForm &f = *aktuellerUpdateCtrl()->Form;
    f.findChild<QPushButton *>("btnInfovx4")->click();
    // Makes sure that all three items are ticked; otherwise a missing download further down would
    // prove nothing.
    for (const char *box : {"cUPD_", "cHilfe", "cPrefix"})
        ASSERT_TRUE(f.findChild<QCheckBox *>(box)->isChecked()) << box;
    auto *start = f.findChild<QPushButton *>("btnStartvx4");
    // The user cancels once the program archive has been asked for.
    QTimer abbruch;
    QObject::connect(&abbruch, &QTimer::timeout, start, [&] {
        // The count uses the server's own path, since the server sees the request only after the
        // redirection.
        if (srv.anzahl("/download/qd6proupd2-64.zip") > 0) {
            abbruch.stop();
            start->click();
        }
    });
    abbruch.start(2);
    start->click();
    EXPECT_FALSE(abbruch.isActive());
    for (const char *box : {"cHilfe", "cPrefix"})
        EXPECT_EQ(f.findChild<QCheckBox *>(box)->text(), "abgebrochen") << box;
    EXPECT_EQ(srv.anzahl("/download/proghilfeqd6.zip"), 0);
    EXPECT_EQ(srv.anzahl("/download/vx6prefix-.zip"), 0);
    // The address as the program asked for it, before the redirection. This shows that the archive
    // came by way of the query address.
    EXPECT_TRUE(netz.adressen.contains(
        "http://www.qardisto.de/getdownload.htm/?dl=qd6proupd2-64.zip&call=&qd6=1"))
        << qPrintable(netz.adressen.join('\n'));
    EXPECT_FALSE(QFile::exists(upd() + "qardisto.neu"));
    EXPECT_TRUE(gestartet.isEmpty());
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('\n'));
    EXPECT_TRUE(EntferneWennVohanden());
}

TEST_F(ServerFixture, InfoLoadShowsTheNotesAndTheLanguageBoxReloads)
{
    // The file has a line for the German and one for the English program item. The sizes 5000 and
    // 6000 tell which of them the window shows.
    info("QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\nQD6PROUPD2-64E;01.01.2026;6000;6.70.0\r\n");
    ASSERT_TRUE(StartUpdate(nullptr, false));
    TUpdateForm &f = *aktuellerUpdateCtrl()->Form;
    f.findChild<QPushButton *>("btnInfovx4")->click();
    // The notes are a page beside the information file, with the same name but the ending ".htm".
    const QString notizen = oUpdateFkt().DownloadOrdner() + "updinfoqd6-.htm";
    EXPECT_EQ(seiten, QStringList{notizen});
    ASSERT_EQ(browser.size(), 1u);
    EXPECT_EQ(browser[0]->Widget()->objectName(), "qvWebbrow1");
    EXPECT_EQ(f.findChild<QLabel *>("lsizeUpd_")->text(), "5000");

    // Ticking the language box reloads at once with the English names; unticking reloads again.
    auto *sprache = f.findChild<QCheckBox *>("csprache");
    // One click on the box switches the language, loads the information again and opens the other
    // page.
    sprache->click();
    EXPECT_TRUE(oUpdateFkt().sprachumschaltung);
    EXPECT_EQ(seiten.last(), oUpdateFkt().DownloadOrdner() + "updinfoqd6e-.htm");
    EXPECT_EQ(f.findChild<QLabel *>("lsizeUpd_")->text(), "6000");
    sprache->click();
    EXPECT_FALSE(oUpdateFkt().sprachumschaltung);
    EXPECT_EQ(seiten.size(), 3);
    EXPECT_EQ(seiten.last(), notizen);
    EXPECT_EQ(f.findChild<QLabel *>("lsizeUpd_")->text(), "5000");
    // Three pages were shown in one and the same panel; each load uses the existing one again.
    EXPECT_EQ(browser.size(), 1u) << "one browser for the page";
    EXPECT_TRUE(EntferneWennVohanden());
}

TEST_F(ServerFixture, InfoGrossOpensTheNotesOrSaysThatNoBrowserStarted)
{
    info("QD6PROUPD2-64;01.01.2026;5000;6.70.0\r\n");
    QList<QUrl> geoeffnet;
    bool browserDa = true;
    // Takes the place of the system's browser call. The return value is read from browserDa at
    // each call, so the test can make the browser disappear between two clicks.
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        geoeffnet << u;
        return browserDa;
    });
    ASSERT_TRUE(StartUpdate(nullptr, false));
    TUpdateForm &f = *aktuellerUpdateCtrl()->Form;
    f.findChild<QPushButton *>("btnInfovx4")->click();
    auto *gross = f.findChild<QPushButton *>("btnInfo2vx4");
    ASSERT_TRUE(gross->isEnabled());

    gross->click();
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));

    // no web browser on the system: the user is told, with the address to open by hand
    browserDa = false;
    gross->click();
    ASSERT_EQ(geoeffnet.size(), 2);
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].startsWith("Die Seite konnte nicht geöffnet werden, weil kein "
                                       "Webbrowser gestartet werden konnte."))
        << qPrintable(hinweise[0]);
    EXPECT_TRUE(hinweise[0].endsWith(geoeffnet[1].toString())) << qPrintable(hinweise[0]);
    // The opener refers to local variables of this test and must be taken away before they go out
    // of scope.
    qdplatform::shell::setUrlOpener({});
    EXPECT_TRUE(EntferneWennVohanden());
}

// ---------------------------------------------------------------- the window

struct FormFixture : RecFixture
{
    // The base fixture starts the setups first, so they are there when the form is built.
    FormFixture() : form(nullptr, nullptr) {}
    // Finds a control by its object name. A wrong name gives null, so renaming a control in the
    // form means changing the name here too.
    template <class T> T *c(const char *name) { return form.findChild<T *>(QLatin1String(name)); }
    TUpdateForm form;
};

TEST_F(FormFixture, StartsDisabledAndFollowsTheRecord)
{
    EXPECT_FALSE(c<QPushButton>("btnStartvx4")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("btnInfo2vx4")->isEnabled());
    for (const char *b : {"cUPD_", "cUPDBeta", "cHilfe", "cPrefix", "cCall"})
        EXPECT_FALSE(c<QCheckBox>(b)->isEnabled()) << b;
    // isHidden() is asked and not isVisible(): the form itself is not shown, so isVisible() would
    // be false for each of its controls.
    EXPECT_TRUE(c<QCheckBox>("cUPDBeta")->isHidden());

    TUpdateCtrlRec r;
    // Fills only the fields that the form shows; the names and folders stay empty.
    auto satz = [](int32_t size, int32_t letztes, const QString &aktuell, bool checked,
                   bool enabled, const QString &status) {
        TUpdateRec u;
        u.size = size;
        u.letztesDatum = letztes;
        u.aktuellesDatum = aktuell;
        u.checked = checked;
        u.enabled = enabled;
        u.Status = status;
        return u;
    };
    r.U.UProgramm = satz(5000, 0, "Rel. 6.70.0", true, true, "laden");
    r.U.UPrefix = satz(0, oDates().DateStringToDate("03.04.2025", "dd.mm.yyyy"), "01.01.2026",
                       false, false, "");
    // The beta item is selectable in this record, and that makes its box appear, though it is not
    // ticked.
    r.U.UBeta = satz(10, 0, "Rel. 6.71.0", false, true, "");
    form.DatenInForm(r);
    EXPECT_EQ(c<QLabel>("laktUpd_")->text(), "Rel. 6.70.0");
    EXPECT_EQ(c<QLabel>("lsizeUpd_")->text(), "5000");
    // A last date of 0 means that the item was never loaded, and it is shown as an empty text
    // instead of a date.
    EXPECT_TRUE(c<QLabel>("lletztupd_")->text().isEmpty());
    EXPECT_TRUE(c<QCheckBox>("cUPD_")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("cUPD_")->isEnabled());
    EXPECT_EQ(c<QCheckBox>("cUPD_")->text(), "laden");
    EXPECT_EQ(c<QLabel>("lletztPrefix")->text(), "03.04.2025");
    EXPECT_FALSE(c<QCheckBox>("cPrefix")->isEnabled());
    EXPECT_FALSE(c<QCheckBox>("cUPDBeta")->isHidden());
    EXPECT_FALSE(c<QCheckBox>("cUPDBeta")->isChecked());
    // Runs only when the variable names a folder for pictures; an ordinary test run skips it.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        form.resize(900, 520);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                                     QStringLiteral("/updateform.png")));
        form.hide();
    }

    // Prepares the way back: an empty size label has to be read as 0.
    c<QLabel>("lsizeHilfe")->clear();
    c<QCheckBox>("cUPD_")->click();
    EXPECT_EQ(c<QCheckBox>("cUPD_")->text(), "nicht laden");
    TUpdateCtrlRec zurueck;
    // The form has no field for the archive name. Reading the form must therefore change the given
    // record and not replace it, or this value would be lost.
    zurueck.U.UVorlagen.Localname = "bleibt";
    form.DatenAusForm(zurueck);
    EXPECT_FALSE(zurueck.U.UProgramm.checked);
    EXPECT_EQ(zurueck.U.UProgramm.Status, "nicht laden");
    EXPECT_EQ(zurueck.U.UProgramm.letztesDatum, 0);
    EXPECT_EQ(zurueck.U.UHilfe.size, 0);
    // The date goes to the form as text and comes back as a number; both must be the same day.
    EXPECT_EQ(zurueck.U.UPrefix.letztesDatum, r.U.UPrefix.letztesDatum);
    EXPECT_EQ(zurueck.U.UVorlagen.Localname, "bleibt");
}

TEST_F(FormFixture, ProgressRowsByArchiveName)
{
    // The row is found by the archive name, and other names than those of the item table are known
    // too: "qd6prefix-.zip" leads to the prefix row although the table has "vx6prefix-.zip". The
    // text of the box depends on the kind of report alone.
    struct Fall
    {
        enumUpdateFormFortschritt m;
        const char *archiv, *box, *text;
    } faelle[] = {
        {eUpdateFLadeStart, "qd6proupd2-64.zip", "cUPD_", "Lade..."},
        {eUpdateFLadeNichtOK, "qd6proupdbeta-64.zip", "cUPDBeta", "nicht geladen"},
        {eUpdateFLadeAbbruch, "proghilfeqd6.zip", "cHilfe", "abgebrochen"},
        {eUPdateFExpandStart, "qd6prefix-.zip", "cPrefix", "Entpacke..."},
        {eUpdateFExpandNichtOK, "vx6callupd-.zip", "cCall", "Fehler"},
        {eUpdateFUpdateStart, "vx6dokupd-.zip", "cDOK", "update..."},
        {eUpdateFUpdateEnde, "vx6b.zip", "cdxccfotos", "fertig"},
    };
    for (const Fall &f : faelle) {
        bool abbruch = false;
        form.UpdateFortschritt(f.m, QString::fromLatin1(f.archiv), abbruch);
        EXPECT_EQ(c<QCheckBox>(f.box)->text(), QString::fromUtf8(f.text)) << f.archiv;
        EXPECT_FALSE(abbruch);
    }
    // The name shown is still that of the first case, the only one that reports the start of a
    // download. The later reports do not change it.
    EXPECT_EQ(c<QLabel>("lDatName")->text(), "qd6proupd2-64.zip");
    // An unknown archive changes nothing; a cancel request reaches the run.
    const QString vorher = c<QCheckBox>("cUPD_")->text();
    // The form only notes the wish to cancel; the run learns of it through the reference argument
    // at its next report, even if the archive of that report is not known.
    form.doabbruch = true;
    bool abbruch = false;
    form.UpdateFortschritt(eUpdateFLadeAbbruch, "fremd.zip", abbruch);
    EXPECT_TRUE(abbruch);
    EXPECT_EQ(c<QCheckBox>("cUPD_")->text(), vorher);
}

TEST_F(FormFixture, EscAsksAndOtherKeysDoNothing)
{
    int fragen = 0;
    // Answers "no", so the form has to stay open.
    auto seam = TUpdateFkt::verlassenFrage().scoped([&](const QString &t) {
        ++fragen;
        EXPECT_EQ(t, "Updateverwaltung verlassen?");
        return false;
    });
    // The form must be shown, because its visibility is what tells at the end whether it was left.
    form.show();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // The handler is called directly, so the test does not depend on which control has the focus.
    form.FormKeyDown(&a);
    EXPECT_EQ(fragen, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form.FormKeyDown(&esc);
    EXPECT_EQ(fragen, 1);
    EXPECT_TRUE(form.isVisible());
}

// The real question: Enter answers with its default button "Ja", and the form leaves.
TEST_F(FormFixture, EnterOnTheEscQuestionLeaves)
{
    QString standard;
    // Has to be set up before the key is sent, as the question holds up the handler until it is
    // answered. The name of the default button is noted first, since the question is gone after
    // Enter.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (QPushButton *b = f.StandardKnopf())
            standard = b->objectName();
        qdtest::sendKey(f, Qt::Key_Return);
    });
    form.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form.FormKeyDown(&esc);
    // Exactly one question was opened and answered.
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_EQ(standard, "BitBtnJa");
    EXPECT_FALSE(form.isVisible());
}

} // namespace update_test
