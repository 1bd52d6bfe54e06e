/*
 * Checks the look-up of a call sign in the register's web page: parsing the result table, reading
 * the form's hidden fields, the GET and POST chain against a local server, and the steps in an
 * embedded browser replaced by FakeBrow. All tests share one generated page, whose rows are built
 * to mislead a careless search. Results land both in the look-up object and in the global
 * oWebCallFkt(), so the fixture clears the latter before and after each test and needs the setups
 * started first.
 */
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "support/scratch.h"
#include "testserver.h"
#include "web/WebCallFkt.h"
#include "web/dbwebBNetzA.h"
#include "webcallfakes.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace bnetza_test {

using qdwebcalltest::FakeBrow;

// The register's page: the search form with its hidden fields, a row above the table head and
// a table where one call sign is the start of another.
QString registerSeite(const QString &nl)
{
    // The DL1A row holds the difficult text: a tab before the first cell, a non-breaking space
    // entity, semicolons between the parts, and umlauts whose UTF-8 bytes were read as single
    // characters. Parse has to turn it into "Hauptstr. 1, 80331 München, Grosshausen".
    const QStringList z = {
        QStringLiteral("<html><body>"),
        QStringLiteral("<tr><td>DL1A</td><td>A</td><td>X</td><td>Zeile vor dem Kopf</td></tr>"),
        QStringLiteral("<form method=\"post\" id=\"form1\">"),
        QStringLiteral("<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" "
                       "value=\"VS+1/2=\" />"),
        QStringLiteral("<input type=\"hidden\" name=\"__VIEWSTATEGENERATOR\" "
                       "id=\"__VIEWSTATEGENERATOR\" value=\"GEN7\" />"),
        QStringLiteral("<input type=\"hidden\" name=\"__EVENTVALIDATION\" "
                       "id=\"__EVENTVALIDATION\" value=\"EV&9\" />"),
        QStringLiteral("<table><tr><th>Rufzeichen</th><th>Klasse</th><th>Name</th>"
                       "<th>Betriebsort</th></tr>"),
        QStringLiteral("<tr><td>DL1AB</td><td>A</td><td>Otto</td><td>Nebenweg 2</td></tr>"),
        QStringLiteral("<tr>\t<td>DL1A</td><td>A</td><td>Hans</td>"
                       "<td>Hauptstr.&nbsp;1; 80331 MÃ¼nchen; Gro'Ã\u0178hausen</td></tr>"),
        QStringLiteral("</table></form></body></html>"),
    };
    // An empty nl puts the whole page on one line, so the parser cannot depend on line breaks.
    return z.join(nl);
}

// Supplies the global setups and a scratch folder for each test, and puts the shared configuration
// back afterwards.
struct BNetzAFixture : ::testing::Test
{
    BNetzAFixture()
    {
        // Must come first: the lines below write through oSetups.
        qddata::startSetups();
        oSetups->getDirs()->DirTemp = dir.path();
        // Plain http is needed for the request chain, since the test server is addressed without
        // https.
        oSetups->getExtern()->Web.https_alle = false;
        oSetups->getExtern()->Web.asynchron = false;
        oWebCallFkt().ClearLastResult();
    }
    ~BNetzAFixture() override
    {
        // The configuration outlives the test, and one test points its server at a local port; the
        // reset keeps that from reaching the next test.
        TdbwebBNetzA::Konfig() = {};
        oWebCallFkt().ClearLastResult();
        qddata::stopSetups();
    }
    qdtest::ScratchDataFolder dir;
};

TEST_F(BNetzAFixture, TheRowWhoseCallSignCellMatchesGivesTheAddress)
{
    const QString erwartet = QStringLiteral("Hauptstr. 1, 80331 München, Grosshausen");
    for (const QString &nl : {QStringLiteral("\r\n"), QString()}) {
        SCOPED_TRACE(nl.isEmpty() ? "one line" : "lines");
        TdbwebBNetzA b;
        // The row of DL1AB stands before that of DL1A, so a search for the mere beginning of a
        // cell would answer "Nebenweg 2". The lower-case call sign must match as well.
        EXPECT_TRUE(b.Parse(QStringLiteral("dl1a"), false, registerSeite(nl)));
        EXPECT_EQ(b.LastResult[0], QStringLiteral("DL1A"));
        EXPECT_EQ(b.LastResult[1], erwartet);
        EXPECT_EQ(b.LastResult[8], QStringLiteral("Bundesnetzagentur:"));
        EXPECT_EQ(oWebCallFkt().LastResultAll[1], erwartet);

        EXPECT_TRUE(b.Parse(QStringLiteral("DL1AB"), false, registerSeite(nl)));
        EXPECT_EQ(b.LastResult[1], QStringLiteral("Nebenweg 2"));
    }
}

TEST_F(BNetzAFixture, MissingRowsAndFiles)
{
    TdbwebBNetzA b;
    EXPECT_FALSE(b.Parse(QStringLiteral("DL1X"), false, registerSeite(QStringLiteral("\r\n"))));
    // The call sign is filled in even when no row was found; the empty address tells the caller
    // that there was no hit.
    EXPECT_EQ(b.LastResult[0], QStringLiteral("DL1X"));
    EXPECT_TRUE(b.LastResult[1].isEmpty());
    // A call sign only above the table head is never taken.
    QString ohneKopf = registerSeite(QStringLiteral("\r\n"));
    // Without the word "Betriebsort" the table head is no longer recognised, so even the proper
    // DL1A row below it must not count.
    ohneKopf.replace(QStringLiteral("Betriebsort"), QStringLiteral("Ort"));
    EXPECT_FALSE(b.Parse(QStringLiteral("DL1A"), false, ohneKopf));

    // A leftover value that the next search has to clear, although it finds no page file and
    // answers 0.
    b.LastResult[5] = QStringLiteral("alt");
    EXPECT_EQ(b.callbookautoalt_sucheundParseBNetzA(QStringLiteral("DL1A"), QString()), 0);
    EXPECT_TRUE(b.LastResult[5].isEmpty());
    // The search reads the page from bna.txt in DirTemp, which the fixture set to this folder.
    dir.writeFile(QStringLiteral("bna.txt"), registerSeite(QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(b.callbookautoalt_sucheundParseBNetzA(QStringLiteral("dl1a"), QString()), 1);
    EXPECT_EQ(b.LastResult[1], QStringLiteral("Hauptstr. 1, 80331 München, Grosshausen"));
}

TEST(BNetzAText, HiddenFieldValues)
{
    const QString s = registerSeite(QStringLiteral("\n"));
    // "__VIEWSTATE" is also the start of "__VIEWSTATEGENERATOR", so the field name has to match as
    // a whole.
    EXPECT_EQ(TdbwebBNetzA::VersteckterWert(s, QStringLiteral("__VIEWSTATE")),
              QStringLiteral("VS+1/2="));
    EXPECT_EQ(TdbwebBNetzA::VersteckterWert(s, QStringLiteral("__VIEWSTATEGENERATOR")),
              QStringLiteral("GEN7"));
    EXPECT_EQ(TdbwebBNetzA::VersteckterWert(s, QStringLiteral("__EVENTVALIDATION")),
              QStringLiteral("EV&9"));
    EXPECT_EQ(TdbwebBNetzA::VersteckterWert(QStringLiteral("abc"), QStringLiteral("__VIEWSTATE")),
              QString());
}

TEST_F(BNetzAFixture, TheRequestChainPostsTheSearchWithTheHiddenFields)
{
    qdwebtest::TestServer srv;
    ASSERT_TRUE(srv.laeuft());
    // Served in the ANSI code page rather than UTF-8, so the chain has to convert the bytes before
    // it parses them.
    srv.setze("/Amateurfunk/Rufzeichen.aspx",
              qdwebtest::Antwort{200, "OK",
                                 qdplatform::unicodeToAnsi(registerSeite(QStringLiteral("\r\n")))});
    // authority() yields host and port without scheme or path, the form in which the configuration
    // holds the server.
    TdbwebBNetzA::Konfig().server = QUrl(srv.url(QStringLiteral("/"))).authority();
    TdbwebBNetzA b;
    int fertig = 0;
    b.AbfrageCall(QStringLiteral(" DL1A "), [&](enumWebCallextern e) {
        ++fertig;
        EXPECT_EQ(e, eWebCallDBBNetzA);
    });
    ASSERT_TRUE(qdwebtest::warteBis([&] { return fertig > 0; }));
    // The GET fetches the form with its hidden fields, and the POST sends them back with the
    // search; neither can be left out.
    ASSERT_EQ(srv.anfragen.size(), 2);
    EXPECT_EQ(srv.anfragen[0].methode, QByteArray("GET"));
    EXPECT_EQ(srv.anfragen[1].methode, QByteArray("POST"));
    // The call sign goes out trimmed and in lower case, and the hidden values are percent-encoded:
    // "VS+1/2=" becomes VS%2B1%2F2%3D and "EV&9" becomes EV%269.
    EXPECT_EQ(srv.anfragen[1].body, QByteArray("Text1=dl1a&__EVENTTARGET=Bt_Suche"
                                               "&__VIEWSTATE=VS%2B1%2F2%3D"
                                               "&__VIEWSTATEGENERATOR=GEN7"
                                               "&__EVENTVALIDATION=EV%269"));
    EXPECT_EQ(b.LastResult[0], QStringLiteral("DL1A"));
    EXPECT_EQ(oWebCallFkt().LastResultAll[1],
              QStringLiteral("Hauptstr. 1, 80331 München, Grosshausen"));
}

TEST_F(BNetzAFixture, BrowserStepsFillTheFormThenPaceTheCaller)
{
    FakeBrow brow;
    brow.schritt = enumWebbrowclick::WBC_BNETZA_LOGIN;
    brow.forms = {{QStringLiteral("Text1"), QStringLiteral("Bt_Suche")}};
    TWebTimer timer;
    bool schliesst = false;
    int gemeldet = 0;
    TWebDBBrowRec t;
    t.webbrow = &brow;
    // The leading blank goes, Ø becomes the digit 0 and the rest turns to lower case, which gives
    // "dl01abc" in the field.
    t.call = QStringLiteral(" DLØ1ABC");
    t.timer = &timer;
    t.FertigProcBNetzA = [&] { ++gemeldet; };
    t.closeverlangt = &schliesst;
    t.MitVerschiebung = true;

    // First step: fill field Text1 of form 0, click the search button, move on to
    // WBC_BNETZA_LOGGED and report once.
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_EQ(brow.werte.value(QStringLiteral("0/Text1")), QStringLiteral("dl01abc"));
    EXPECT_EQ(brow.klicks, QStringList{QStringLiteral("0/Bt_Suche")});
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_BNETZA_LOGGED);
    EXPECT_EQ(gemeldet, 1);

    // Second step, for the result page: the state returns to WBC_NONE and the timer is armed with
    // Tag 2, but nothing is reported yet.
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_NONE);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.Tag, 2);

    // Called directly instead of waiting for the timer. It stops the timer, scrolls the page,
    // resets Tag and makes the second report.
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(brow.gescrollt, QList<int>{350});
    EXPECT_EQ(gemeldet, 2);
    EXPECT_EQ(timer.Tag, 0);

    // No search form: the step ends; a result page while closing leaves the timer off.
    brow.schritt = enumWebbrowclick::WBC_BNETZA_LOGIN;
    brow.forms = {{QStringLiteral("x")}};
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_EQ(brow.schritt, enumWebbrowclick::WBC_NONE);
    EXPECT_EQ(gemeldet, 2);
    // The record holds a pointer to schliesst, so the change is seen by the next call without
    // touching t.
    schliesst = true;
    brow.schritt = enumWebbrowclick::WBC_BNETZA_LOGGED;
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_FALSE(timer.isActive());
}

} // namespace bnetza_test
