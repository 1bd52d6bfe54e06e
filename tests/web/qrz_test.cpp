/*
 * Checks TdbwebQRZcom in three ways: turning a callbook page into the slots of a TCallDataArr,
 * fetching pages through a request chain with log-in, and driving a browser step by step. Pages
 * and answers come from the tests through MitFakes and FakeBrow. A Parse that finds a name also
 * hands its result to the shared oWebCallFkt object, so the fixture clears that before and after a
 * test. In the browser tests WebBrowFkt works on the record t, moves brow.schritt on and may start
 * the timer, whose tick BrowOnTimer handles.
 */
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "support/scratch.h"
#include "web/WebCallFkt.h"
#include "web/dbwebQRZcom.h"
#include "webcallfakes.h"

#include <gtest/gtest.h>

#include <QDir>

namespace qrz_test {

using qdwebcalltest::FakeBrow;
using qdwebcalltest::MitFakes;
using qdwebcalltest::SpurSammler;

// A call sign's page as the callbook shows it, with a hidden decoy class, a CDATA part that
// mentions "csign", and text that was read in the wrong character set.
QString mehrzeilig()
{
    // The style block hides class q9x, so the rows using it are decoys; the second Grid Square row
    // would replace JO62QM with AA00AA if the class were ignored. The broken letters in the name
    // are the two UTF-8 bytes of ü shown as two characters.
    return QStringLiteral("<html><head>\n"
                          "<style>\n"
                          "  .q9x {display:none;}\n"
                          "</style>\n"
                          "<script><![CDATA[\n"
                          "var csign = 1;\n"
                          "]]></script>\n"
                          "</head><body>\n"
                          "<span class=\"csignm\">DL1ABC</span>\n"
                          "<span class=\"q9x\">FALSCHER NAME</span>\n"
                          "HANS MÃ¼LLER\n"
                          "DL1ABC, HAUPTSTRASSE 1\n"
                          "\tBAD MUSTERHAUSEN\n"
                          "DX Atlas\n"
                          "Lookups: 1234\n"
                          "<tr><td>Grid Square</td><td class=x>jo62qm</td></tr>\n"
                          "<tr><td>Grid Square</td><td class=\"q9x\">AA00AA</td></tr>\n"
                          "<tr><td>QSL Info</td><td>QSL VIA BUREAU OR DIRECT</td></tr>\n"
                          "<tr><td>CQ Zone</td><td>14</td></tr>\n"
                          "<tr><td>ITU Zone</td><td>28</td></tr>\n"
                          "<tr><td>IOTA</td><td>eu-005</td></tr>\n"
                          "</body></html>");
}

struct QrzFixture : ::testing::Test
{
    QrzFixture()
    {
        // startSetups has to come first, since oSetups is used right after it. Pointing DirTemp at
        // the scratch folder keeps the cached pages inside the test's own directory.
        qddata::startSetups();
        oSetups->getDirs()->DirTemp = dir.path();
        TdbwebQRZcom::Konfig().warteMs = 0;
        oWebCallFkt().ClearLastResult();
    }
    ~QrzFixture() override
    {
        // The log-in data is reset through oSetups while the setups still run, so stopSetups has
        // to stay last.
        oSetups->getExtern()->Callbook = {};
        oWebCallFkt().ClearLastResult();
        qddata::stopSetups();
    }
    qdtest::ScratchDataFolder dir;
};

TEST_F(QrzFixture, AMultiLinePageGivesNameAddressAndFields)
{
    MitFakes<TdbwebQRZcom> q;
    // Parse gets the page text directly here, with no address and the download flag false. It
    // answers 1 when a name was found, 0 when the page yields none and 2 when the download fails
    // or is refused, as the later tests show.
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("dl1abc"), false, mehrzeilig()), 1);
    const TCallDataArr &r = q.LastResult;
    EXPECT_EQ(r[0], QStringLiteral("DL1ABC"));
    // Three lines become one text: the call sign with its comma is cut from the address line, the
    // tab is dropped, capitals are lowered except at word starts, and the parts are joined by a
    // comma and a blank.
    EXPECT_EQ(r[1], QStringLiteral("Hans Müller, Hauptstrasse 1, Bad Musterhausen"));
    EXPECT_EQ(r[25], QStringLiteral("JO62QM")) << "the decoy line must not overwrite it";
    EXPECT_EQ(r[17], QStringLiteral("QSL via Büro, Direkt"));
    EXPECT_EQ(r[31], QStringLiteral("14"));
    EXPECT_EQ(r[32], QStringLiteral("28"));
    EXPECT_EQ(r[7], QStringLiteral("EU-005"));
    EXPECT_EQ(r[8], QStringLiteral("QRZ.com:"));
    EXPECT_EQ(r[26], QStringLiteral("1"));
    EXPECT_EQ(oWebCallFkt().LastResultAll, r);
}

TEST_F(QrzFixture, ALogInMarkerInTheNameBlockClearsTheNameButKeepsTheFields)
{
    MitFakes<TdbwebQRZcom> q;
    const QString seite = QStringLiteral("<p>\n"
                                         "<span class=\"csignm\">DL1ABC</span>\n"
                                         "Login is required for additional detail.\n"
                                         "Lookups: 1\n"
                                         "<td>Grid Square</td><td>JN58</td>\n");
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("DL1ABC"), false, seite), 0);
    // The marker empties the name, yet the field rows after the block are still read, so slot 25
    // is filled although Parse answers 0.
    EXPECT_TRUE(q.LastResult[1].isEmpty());
    EXPECT_EQ(q.LastResult[26], QStringLiteral("0"));
    EXPECT_EQ(q.LastResult[25], QStringLiteral("JN58"));
    EXPECT_TRUE(oWebCallFkt().LastResultAll[0].isEmpty()) << "no hand-over without a name";

    // No name block at all.
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("DL1ABC"), false, QStringLiteral("a\nb\n")), 0);
    EXPECT_EQ(q.LastResult[26], QStringLiteral("0"));
}

// Apostrophes leave the name block; a "primary only for:" line keeps only what follows it.
TEST_F(QrzFixture, NameBlockDropsApostrophesAndCutsAtThePrimaryMarker)
{
    MitFakes<TdbwebQRZcom> q;
    const auto seite = [](const char *zweite) {
        return QStringLiteral("<span class=\"csignm\">F1ABC</span>\n"
                              "JEAN D'OR\n") +
               QString::fromLatin1(zweite) + QStringLiteral("\nLookups: 7\n");
    };
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("F1ABC"), false, seite("1 RUE D'ARC")), 1);
    EXPECT_EQ(q.LastResult[1], QStringLiteral("Jean Dor, 1 Rue Darc"));
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("F1ABC"), false,
                      seite("PRIMARY ONLY FOR: F1ABC, RUE 2")),
              1);
    // The name line before the marker is gone, and so is the call sign with its comma. The blank
    // after the colon and the one after the comma remain, hence the two leading blanks.
    EXPECT_EQ(q.LastResult[1], QStringLiteral("  Rue 2"));
}

TEST_F(QrzFixture, SingleLineAndScriptPages)
{
    MitFakes<TdbwebQRZcom> q;
    const QString eine =
        QStringLiteral("<td class=\"csign\"></td><td> HANS MUSTER</td>xx style=\"x\">"
                       "<td>CQ Zone</td><td>14</td>");
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("DL1ABC"), false, eine), 1);
    EXPECT_TRUE(q.LastResult[1].endsWith(QStringLiteral("Hans Muster")))
        << q.LastResult[1].toStdString();
    EXPECT_EQ(q.LastResult[31], QStringLiteral("14"));

    // On this page, which begins with script text, the paragraphs after the call sign give the
    // name, joined by a comma without the blank seen in the multi-line page. The paragraph ENDE,
    // which runs into the div, is left out.
    const QString skript = QStringLiteral("var x = 1;\n"
                                          "<span id=\"csign\">DL1ABC</span><p>HANS MUSTER</p>"
                                          "<p>BERLIN</p><p>ENDE<div style=\"a\">\n"
                                          "<td>ITU Zone</td><td>28</td>");
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("DL1ABC"), false, skript), 1);
    EXPECT_EQ(q.LastResult[1], QStringLiteral("Hans Muster,Berlin"));
    EXPECT_EQ(q.LastResult[32], QStringLiteral("28"));
}

TEST_F(QrzFixture, NameBlockEndsAtALinkAndSkipsCDataFields)
{
    MitFakes<TdbwebQRZcom> q;
    // The link line ends the block, so OTHER is missing from the name. A lone > becomes the word
    // To, turning ROAD 1 > 2 into Road 1 To 2. IOTA inside the CDATA part is ignored, while US
    // State after it is read and put in capitals.
    const QString seite = QStringLiteral("<html>\n<td>csign</td>\nJOHN SMITH\nROAD 1 > 2\n"
                                         "DL1ABC, MAINTOWN\n<a href=x>more</a>\nOTHER\n"
                                         "<![CDATA[\n<tr><td>IOTA</td><td>af-001</td>\n]]>\n"
                                         "<tr><td>US State</td><td>tx</td>\n");
    EXPECT_EQ(q.Parse(QString(), QStringLiteral("dl1abc"), false, seite), 1);
    EXPECT_EQ(q.LastResult[1], QStringLiteral("John Smith, Road 1 To 2, Maintown"));
    EXPECT_EQ(q.LastResult[7], QString());
    EXPECT_EQ(q.LastResult[5], QStringLiteral("TX"));
}

TEST(QrzText, WortAnfaengeGross)
{
    // Outer blanks are removed, and letters are raised at the start and after blanks, commas and
    // hyphens. Two limits are fixed here: the ü in über stays small, and in abc-def-, which ends
    // in a hyphen, the d stays small.
    const struct
    {
        const char *ein;
        const char *aus;
    } faelle[] = {
        {"neu-ulm über", "Neu-Ulm über"},
        {"HAUPTSTRASSE 1", "Hauptstrasse 1"},
        {"  bad musterhausen ", "Bad Musterhausen"},
        {"abc-def-", "Abc-def-"},
        {",hans,muster,", ",Hans,Muster,"},
        {"", ""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TdbwebQRZcom::WortAnfaengeGross(QString::fromUtf8(f.ein)),
                  QString::fromUtf8(f.aus))
            << f.ein;
}

TEST(QrzText, LeseFeld)
{
    TCallDataArr r;
    TdbwebQRZcom::LeseFeld(r, QStringLiteral("<td>Grid Square</td><td class=x>jo62qm</td>"),
                           QStringLiteral("Grid Square"), 25);
    EXPECT_EQ(r[25], QStringLiteral("JO62QM"));
    TdbwebQRZcom::LeseFeld(r, QStringLiteral("Grid Square: JO00"), QStringLiteral("Grid Square"),
                           25);
    EXPECT_EQ(r[25], QStringLiteral("JO62QM")) << "only a label followed by \"<\" counts";
    TdbwebQRZcom::LeseFeld(r, QStringLiteral("<td>Uses LOTW?</td><td>Yes (2 days)</td>"),
                           QStringLiteral("Uses LOTW?"), 18);
    // Slot 18 collects several answers: the first row gives LotW, and this one appends Karte after
    // a comma instead of replacing what is there.
    TdbwebQRZcom::LeseFeld(r, QStringLiteral("<td>QSL by Mail?</td><td>Yes</td>"),
                           QStringLiteral("QSL by Mail?"), 18);
    EXPECT_EQ(r[18], QStringLiteral("LotW,Karte"));
}

TEST_F(QrzFixture, TheSameCallSignIsNotDownloadedTwice)
{
    MitFakes<TdbwebQRZcom> q;
    const QString pfad = QStringLiteral("https://www.qrz.com/db/");
    q.seiten[pfad + QStringLiteral("DL1ABC")] = mehrzeilig().toUtf8();
    // The call sign is given in small letters but the page is stored under DL1ABC, so the address
    // must be built in capitals.
    EXPECT_EQ(q.callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("dl1abc"), QString()), 1);
    // Clearing the shared result shows that the repeated call fills it again from what q still
    // holds, without a second download.
    oWebCallFkt().ClearLastResult();
    EXPECT_EQ(q.callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("DL1ABC"), QString()), 1);
    EXPECT_EQ(q.downloads, 1);
    EXPECT_EQ(oWebCallFkt().LastResultAll[0], QStringLiteral("DL1ABC")) << "handed over again";
    // The cache file is gone after the parse.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("qrz*.txt")}, QDir::Files).isEmpty());

    // A call sign without a name block: 0, and again 0 without a download.
    q.seiten[pfad + QStringLiteral("DL2XX")] = QByteArray("a\nb\n");
    EXPECT_EQ(q.callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("DL2XX"), QString()), 0);
    EXPECT_EQ(q.callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("DL2XX"), QString()), 0);
    EXPECT_EQ(q.downloads, 2);
}

TEST_F(QrzFixture, DownloadsGoOverHttpsOnly)
{
    MitFakes<TdbwebQRZcom> q;
    // The page is available under the http address, so the answer 2 and the zero downloads come
    // from refusing the scheme, not from a missing page.
    q.seiten[QStringLiteral("http://www.qrz.com/db/DL1ABC")] = mehrzeilig().toUtf8();
    EXPECT_EQ(q.Parse(QStringLiteral("http://www.qrz.com/db/"), QStringLiteral("DL1ABC"), true,
                      QString()),
              2);
    EXPECT_EQ(q.downloads, 0);
    // A failed download leaves the last result alone.
    q.LastResult[0] = QStringLiteral("ALT");
    EXPECT_EQ(q.Parse(QStringLiteral("https://www.qrz.com/db/"), QStringLiteral("DL9ZZ"), true,
                      QString()),
              2);
    EXPECT_EQ(q.LastResult[0], QStringLiteral("ALT"));
    oSetups->getExtern()->Web.https_alle = false;
    EXPECT_TRUE(
        TdbwebQRZcom::SeitenAdresse(QStringLiteral("X")).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(TdbwebQRZcom::LoginAdresse().startsWith(QStringLiteral("https://")));
}

TEST_F(QrzFixture, TheRequestChainLogsInOverHttpsWithTheQrzEntryAndKeepsThePasswordOut)
{
    ToSetupExternCallBook &cb = oSetups->getExtern()->Callbook;
    cb.EinCB[eWebCallDBQRZ].User = QStringLiteral("dl1abc");
    cb.EinCB[eWebCallDBQRZ].PW = QStringLiteral("Geheim#42");
    // A second entry with different data exposes a mix-up of the slots: the POST below must carry
    // the user and password of eWebCallDBQRZ.
    cb.EinCB[5].User = QStringLiteral("fremd");
    cb.EinCB[5].PW = QStringLiteral("AndererDienst");
    SpurSammler spuren;
    MitFakes<TdbwebQRZcom> q;
    int fertig = 0;
    q.AbfrageCall(QStringLiteral("DL1ABC"), [&](enumWebCallextern e) {
        ++fertig;
        EXPECT_EQ(e, eWebCallDBQRZ);
    });
    ASSERT_EQ(q.gesendet.size(), 1u);
    EXPECT_EQ(q.gesendet[0].url, QStringLiteral("https://www.qrz.com/db/DL1ABC"));
    // The answer contains the log-in marker, so the chain sends the log-in form next. Without the
    // marker the page is parsed at once, as the next test shows.
    q.chain()->antworte("<p>Please Login to Continue</p>");
    ASSERT_EQ(q.gesendet.size(), 2u);
    const auto &post = q.gesendet[1];
    EXPECT_EQ(post.verb, QByteArray("POST"));
    EXPECT_EQ(post.url, QStringLiteral("https://www.qrz.com/login"));
    EXPECT_EQ(post.zeilen, (QStringList{QStringLiteral("password=Geheim#42"),
                                        QStringLiteral("username=dl1abc")}));
    EXPECT_LT(post.form.indexOf("name=\"password\""), post.form.indexOf("name=\"username\""));
    q.chain()->antworte("<html>angemeldet</html>");
    ASSERT_EQ(q.gesendet.size(), 3u);
    EXPECT_EQ(q.gesendet[2].verb, QByteArray("GET"));
    // The answer to the log-in only triggers another page request; the callback runs after the
    // third answer, and just once.
    EXPECT_EQ(fertig, 0);
    q.chain()->antworte(qdplatform::unicodeToAnsi(mehrzeilig()));
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(q.LastResult[1], QStringLiteral("Hans Müller, Hauptstrasse 1, Bad Musterhausen"));

    // Searching for Geheim, the part before the #, would also find a percent-encoded password.
    // Both the object's own log and the collected trace lines are covered.
    for (const QString &z : q.prot + spuren.zeilen) {
        EXPECT_FALSE(z.contains(QStringLiteral("Geheim"))) << z.toStdString();
        EXPECT_FALSE(z.contains(QStringLiteral("AndererDienst"))) << z.toStdString();
    }
    EXPECT_TRUE(q.prot.contains(QStringLiteral("WebQRZ_A2 (dl1abc ***)")));
}

TEST_F(QrzFixture, APageWithoutLogInMarkerIsParsedAfterTheFirstRequest)
{
    MitFakes<TdbwebQRZcom> q;
    int fertig = 0;
    q.AbfrageCall(QStringLiteral("DL1ABC"), [&](enumWebCallextern) { ++fertig; });
    q.chain()->antworte(mehrzeilig().toUtf8());
    EXPECT_EQ(q.gesendet.size(), 1u);
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(q.LastResult[25], QStringLiteral("JO62QM"));
}

// ---------------------------------------------------------------- browser steps

struct BrowFixture : QrzFixture
{
    BrowFixture()
    {
        // The record holds plain pointers to brow, timer and schliesst. They are members of the
        // same fixture, so they stay valid while t is used, and a test that changes schliesst
        // reaches WebBrowFkt through closeverlangt.
        t.webbrow = &brow;
        t.call = QStringLiteral("DL1ABC");
        t.timer = &timer;
        t.qrzcom_user = QStringLiteral("dl1abc");
        t.qrzcom_pw = QStringLiteral("Geheim#42");
        t.FertigProcQRZ = [this] { ++gemeldet; };
        t.closeverlangt = &schliesst;
        t.WebbrowNr = 2;
        timer.setInterval(1000);
    }
    FakeBrow brow;
    TWebTimer timer;
    TWebDBBrowRec t;
    bool schliesst = false;
    int gemeldet = 0;
    TdbwebQRZcom q;
};

TEST_F(BrowFixture, ALogInPageIsFilledOnlyOnTheHttpsQrzSite)
{
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN;
    brow.seite = QStringLiteral("<form><input type=\"password\" name=\"x\"></form>");
    // forms lists the field names of each form on the page, and klicks and werte name a field by
    // form index and name. The button is in the second form, hence 1/cmdlogin.
    brow.forms = {{QStringLiteral("q")}, {QStringLiteral("cmdlogin")}};
    q.WebBrowFkt(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_QRZ_LOGIN2);
    EXPECT_EQ(brow.klicks, QStringList{QStringLiteral("1/cmdlogin")});
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.Tag, 3);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("qrz2.txt"))));
    timer.stop();

    // The log-in form on a page of another host: nothing is filled in, the step stops.
    brow.forms = {{QStringLiteral("username"), QStringLiteral("password")}};
    brow.klicks.clear();
    // Host and path match the address accepted further down, but the scheme is http: nothing is
    // typed or clicked, and the caller is told through FertigProcQRZ.
    brow.url = QStringLiteral("http://www.qrz.com/login");
    t.call.clear();
    q.WebBrowFkt(t);
    EXPECT_TRUE(brow.werte.isEmpty());
    EXPECT_TRUE(brow.klicks.isEmpty());
    EXPECT_EQ(gemeldet, 1);

    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN2;
    brow.url = QStringLiteral("https://www.qrz.com/login");
    t.call = QStringLiteral("DL1ABC");
    brow.forms = {{QStringLiteral("a")}, {QStringLiteral("username"), QStringLiteral("password")}};
    q.WebBrowFkt(t);
    EXPECT_EQ(brow.werte.value(QStringLiteral("1/username")), QStringLiteral("dl1abc"));
    EXPECT_EQ(brow.werte.value(QStringLiteral("1/password")), QStringLiteral("Geheim#42"));
    EXPECT_EQ(brow.klicks, QStringList{QStringLiteral("1/Continue")});
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_QRZ_LOGGED);

    // The data page after the log-in: the timer paces the caller.
    q.WebBrowFkt(t);
    // The step ends here, and Tag 1 leaves it to BrowOnTimer to tell the caller.
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_NONE);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.Tag, 1);
}

TEST_F(BrowFixture, ASearchFormTakesTheCallAndTheSixthFormTheLogIn)
{
    brow.url = QStringLiteral("https://www.qrz.com/db/DL1ABC");
    const QStringList leer{QStringLiteral("x")};
    const QStringList login{QStringLiteral("username"), QStringLiteral("password")};
    // A search page has three outcomes here: a log-in form at index 5 is filled and clicked; six
    // forms without one lead back to the log-in step; with two forms the work ends and the caller
    // is told at once.
    struct Fall
    {
        QList<QStringList> forms;
        enumWebbrowclick danach;
        int gemeldet;
    } faelle[] = {
        {{{QStringLiteral("callsign")}, leer, leer, leer, leer, login},
         enumWebbrowclick::WBC_QRZ_LOGGED,
         0},
        {{{QStringLiteral("callsign")}, leer, leer, leer, leer, leer},
         enumWebbrowclick::WBC_QRZ_LOGIN,
         0},
        {{{QStringLiteral("callsign")}, leer}, enumWebbrowclick::WBC_NONE, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.forms.size());
        brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN2;
        brow.forms = f.forms;
        brow.werte.clear();
        brow.klicks.clear();
        gemeldet = 0;
        // The Ø is replaced by a zero and the letters are lowered, so DLØ1ABC is typed as dl01abc.
        t.call = QStringLiteral("DLØ1ABC");
        q.WebBrowFkt(t);
        EXPECT_EQ(brow.werte.value(QStringLiteral("0/callsign")), QStringLiteral("dl01abc"));
        EXPECT_EQ(brow.schritt, f.danach);
        EXPECT_EQ(gemeldet, f.gemeldet);
        const bool angemeldet = f.danach == enumWebbrowclick::WBC_QRZ_LOGGED;
        EXPECT_EQ(brow.werte.value(QStringLiteral("5/password")),
                  angemeldet ? QStringLiteral("Geheim#42") : QString());
        EXPECT_EQ(brow.klicks,
                  angemeldet ? QStringList{QStringLiteral("5/Continue")} : QStringList{});
    }
}

TEST_F(BrowFixture, DataPagesAndPagesWithoutMarkers)
{
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN;
    brow.seite = QStringLiteral("<p>irgendwas</p>");
    q.WebBrowFkt(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_QRZ_LOGIN) << "the next page is examined";
    EXPECT_EQ(timer.Tag, 3);
    timer.stop();

    brow.seite = QStringLiteral("<p>Lookups: 12</p>");
    // With NurParse set, the data page ends the step and the caller is told right away, without
    // the timer.
    t.NurParse = true;
    q.WebBrowFkt(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_NONE);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(gemeldet, 1);

    // A log-in page without the log-in button stops.
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN;
    brow.seite = QStringLiteral("Please Login to Continue");
    q.WebBrowFkt(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_NONE);
    EXPECT_EQ(gemeldet, 2);
}

TEST_F(BrowFixture, ACloseRequestKeepsTheTimerOff)
{
    schliesst = true;
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGGED;
    q.WebBrowFkt(t);
    EXPECT_FALSE(timer.isActive());
    // The tag is still set to 1, but the true value behind closeverlangt keeps the timer from
    // starting.
    EXPECT_EQ(timer.Tag, 1);
}

TEST_F(BrowFixture, TheTimerWaitsOnceMoreScrollsAndTellsTheCaller)
{
    t.MitVerschiebung = true;
    timer.Tag = 1;
    // BrowOnTimer is called directly in place of a real tick. With MitVerschiebung the first call
    // only changes Tag from 1 to 4 and sets a wait of 4000 ms; the second scrolls, goes back to
    // 1000 ms, sets Tag to 0 and tells the caller.
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_EQ(timer.Tag, 4);
    EXPECT_EQ(timer.interval(), 4000);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(gemeldet, 0);
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_EQ(timer.Tag, 0);
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(brow.gescrollt, QList<int>{120});
    EXPECT_EQ(gemeldet, 1);

    // Tag 3, which the log-in steps set, is just reset, with no report to the caller.
    timer.Tag = 3;
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_EQ(timer.Tag, 0);
    EXPECT_EQ(gemeldet, 1);
}

TEST_F(BrowFixture, TheEMailAddressIsReadAfterTheClick)
{
    brow.ids[QStringLiteral("span#qem")] = QString();
    brow.ids[QStringLiteral("a#eml")] = QStringLiteral("hans@example.org");
    QString gefunden;
    bool ok = false;
    oWebCallFkt().ErmittleEMailAdresseWebbrow(&brow, [&](TWebDBBrow *, bool b, const QString &s) {
        ok = b;
        gefunden = s;
    });
    EXPECT_FALSE(brow.ermittle);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gefunden, QStringLiteral("hans@example.org"));

    int aufrufe = 0;
    brow.ids.clear();
    // With neither element on the page the callback is not run at all, so a caller must not count
    // on an answer.
    q.ErmittleEMailAdresse(&brow, [&](TWebDBBrow *, bool, const QString &) { ++aufrufe; });
    EXPECT_EQ(aufrufe, 0);
}

} // namespace qrz_test
