/*
 * Checks how web answers are turned into call data: splitting an address line into name and place,
 * the shared facade with its browser steps and QRZ look-up, and the call-data service that parses,
 * uploads and compares. The facade returned by oWebCallFkt() and the global settings outlive a
 * single test, so the fixtures put in fakes and scratch folders beforehand and clear up
 * afterwards. Browser pages and downloads are faked; the tests set a page or step, make one call
 * and read back what was recorded.
 */
#include "data/oSetups.h"
#include "support/scratch.h"
#include "web/WebCallFkt.h"
#include "web/dbwebQRZcom.h"
#include "web/dbwebVXCallHG.h"
#include "webcallfakes.h"

#include <gtest/gtest.h>

namespace webcall_test {

using qdwebcalltest::FakeBrow;
using qdwebcalltest::MitFakes;

// The result depends on more than the address. The same Muster line gives " Musterstadt" for the
// source "Callbook" but "Hauptstr.  " for "QRZ.com:", and the Moskva line changes its place with
// the call sign. Digits are dropped while the blanks around them stay, so the spaces in the
// expected values count. Silent Key entries and empty parts are skipped, and a place part with
// "QSL via" gives no place.
TEST(QRZAdresseZuNameQTH, SplitsNameAndPlace)
{
    const struct
    {
        const char *adresse, *vonwo, *call, *name, *qth;
    } faelle[] = {
        {"Hans Muster, Hauptstr. 1, 12345 Musterstadt, Germany", "Callbook", "DL1ABC", "Hans",
         " Musterstadt"},
        {"Hans Muster, Hauptstr. 1, 12345 Musterstadt, Germany", "QRZ.com:", "DL1ABC", "Hans",
         "Hauptstr.  "},
        {"John A Doe, 12 Main St, Springfield, XY 12345, USA", "QRZ", "W1AW", "John",
         " Springfield"},
        {"Dr. Eva Beispiel, Weg 5, Dorf, Land", "", "DL2X", " Eva", " Dorf"},
        {"Max Mustermann, \"Maxi\", Jr, 7 Road, Town, Country", "", "G4X", "Max \"Maxi\"", " Town"},
        {"Ivan Ivanov, 123456, Moskva, Street 1", "", "R1AB", "Ivan", " Moskva"},
        {"Ivan Ivanov, 123456, Moskva, Street 1", "", "DL1AB", "Ivan", "Street  "},
        {"Nur Name", "", "DL1AB", "", "Nur  Name"},
        {"A, B, New Town Center", "", "DL1AB", "A", "New  Town Center"},
        {"Silent Key ,silent Key,, , ,Hans Muster, Weg 1, Dorf, Land", "", "DL1AB", "Hans",
         " Dorf"},
        {"Hans Muster, Weg 1, QSL via DL1XYZ, Land", "", "DL1AB", "Hans", ""},
        {"   ", "", "DL1AB", "", ""},
    };
    for (const auto &f : faelle) {
        // Both outputs start with old text, so a row that expects an empty string, such as the
        // blank address, proves that the function overwrites them.
        QString name = QStringLiteral("alt");
        QString qth = QStringLiteral("alt");
        TWebCallFkt::QRZAdresseZuNameQTH(QString::fromUtf8(f.adresse), name, qth,
                                         QString::fromUtf8(f.vonwo), QString::fromUtf8(f.call),
                                         QString());
        EXPECT_EQ(name, QString::fromUtf8(f.name)) << f.adresse << " / " << f.call;
        EXPECT_EQ(qth, QString::fromUtf8(f.qth)) << f.adresse << " / " << f.call;
    }
}

// The facade is one object for the whole program, so its QRZ service is replaced by a fake for
// each test, and the fake must not stay behind.
struct FacadeFixture : ::testing::Test
{
    FacadeFixture()
    {
        qddata::startSetups();
        oSetups->getDirs()->DirTemp = dir.path();
        TdbwebQRZcom::Konfig().warteMs = 0;
        oWebCallFkt().dbwebqrzcom = std::make_unique<MitFakes<TdbwebQRZcom>>();
    }
    // The service and the last result are cleared by hand because the facade lives on; otherwise
    // the next test would start with this one's data. The settings are stopped last, since
    // Callbook is still written through them.
    ~FacadeFixture() override
    {
        oWebCallFkt().dbwebqrzcom.reset();
        oWebCallFkt().ClearLastResult();
        oSetups->getExtern()->Callbook = {};
        qddata::stopSetups();
    }
    qdtest::ScratchDataFolder dir;
};

TEST_F(FacadeFixture, TheQrzLogInComesFromTheQrzEntryOnly)
{
    ToSetupExternCallBook &cb = oSetups->getExtern()->Callbook;
    cb.EinCB[eWebCallDBQRZ].User = QStringLiteral("qrzuser");
    cb.EinCB[eWebCallDBQRZ].PW = QStringLiteral("qrzpw");
    // A second service has a login too, so that a fallback to some other filled entry would show
    // up in the form values.
    cb.EinCB[5].User = QStringLiteral("anderer");
    cb.EinCB[5].PW = QStringLiteral("fremdpw");
    FakeBrow brow;
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN2;
    brow.url = QStringLiteral("https://www.qrz.com/login");
    brow.forms = {{QStringLiteral("username"), QStringLiteral("password")}};
    TWebDBBrowRec t;
    t.webbrow = &brow;
    t.call = QStringLiteral("DL1ABC");
    oWebCallFkt().CheckBrowclick(t);
    // The fake stores field values under form number and field name, so "0/username" is the
    // username field of the first form on the page.
    EXPECT_EQ(brow.werte.value(QStringLiteral("0/username")), QStringLiteral("qrzuser"));
    EXPECT_EQ(brow.werte.value(QStringLiteral("0/password")), QStringLiteral("qrzpw"));
    EXPECT_TRUE(t.qrzcom_user.isEmpty()) << "the caller's record stays as it was";

    // Without a QRZ entry nothing of another service is taken.
    cb.EinCB[eWebCallDBQRZ] = {};
    // The values of the first run have to go, or the checks below would still see qrzuser. The
    // step is set again so that this call also starts at the login.
    brow.werte.clear();
    brow.schritt = enumWebbrowclick::WBC_QRZ_LOGIN2;
    oWebCallFkt().CheckBrowclick(t);
    // A null QString equals an empty one, so this holds whether the field was left alone or filled
    // with nothing.
    EXPECT_EQ(brow.werte.value(QStringLiteral("0/username")), QString());
    EXPECT_EQ(brow.werte.value(QStringLiteral("0/password")), QString());
}

TEST_F(FacadeFixture, APageWithoutAPendingStepOnlyLosesItsScripts)
{
    FakeBrow brow;
    brow.qrz = true;
    // The page offers a login form, yet without a pending step nothing may be filled in or
    // clicked.
    brow.forms = {{QStringLiteral("username"), QStringLiteral("password")}};
    TWebDBBrowRec t;
    t.webbrow = &brow;
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_EQ(brow.skripte, QStringList{QStringLiteral("alle")});
    EXPECT_TRUE(brow.werte.isEmpty());
    EXPECT_TRUE(brow.klicks.isEmpty());
    // For a page that is not QRZ the scripts are left alone too: the count stays at the 1 from the
    // call before.
    brow.qrz = false;
    oWebCallFkt().CheckBrowclick(t);
    EXPECT_EQ(brow.skripte.size(), 1);
}

TEST_F(FacadeFixture, ATimerTickWhileClosingChangesNothing)
{
    TWebTimer timer;
    // The interval is far longer than the test, so the timer does not fire by itself; the ticks
    // are the direct calls to BrowOnTimer.
    timer.setInterval(60000);
    timer.start();
    timer.Tag = 1;
    bool schliesst = true;
    int gemeldet = 0;
    TWebDBBrowRec t;
    t.timer = &timer;
    // The record holds a pointer to the flag, so changing schliesst later is seen by the next tick
    // without touching t.
    t.closeverlangt = &schliesst;
    t.FertigProcQRZ = [&] { ++gemeldet; };
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.Tag, 1);
    EXPECT_EQ(gemeldet, 0);
    schliesst = false;
    // The same record and timer, now without a close request: this tick stops the timer and
    // reports once. That shows the flag alone held back the first tick.
    oWebCallFkt().BrowOnTimer(t);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(gemeldet, 1);
}

TEST_F(FacadeFixture, TheLastResultIsCopiedAndCleared)
{
    TCallDataArr r;
    r[0] = QStringLiteral("DL1ABC");
    r[49] = QStringLiteral("x");
    oWebCallFkt().UebertrageInLastResultAll(r);
    EXPECT_EQ(oWebCallFkt().LastResultAll, r);
    oWebCallFkt().ClearLastResult();
    EXPECT_EQ(oWebCallFkt().LastResultAll, TCallDataArr{});
}

TEST_F(FacadeFixture, QrzLookUpThroughTheFacadeUsesItsOneService)
{
    // The cast is valid only because the fixture put exactly this fake type into the facade.
    auto &q = static_cast<MitFakes<TdbwebQRZcom> &>(oWebCallFkt().QRZcom());
    const QString pfad = QStringLiteral("https://www.qrz.com/db/");
    q.seiten[pfad + QStringLiteral("DL1ABC")] =
        QByteArray("x\n<span class=\"csign\">DL1ABC</span>\nHANS\nLookups: 1\n");
    EXPECT_EQ(oWebCallFkt().Callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("DL1ABC"),
                                                                QString()),
              1);
    // The same call sign in small letters is answered from the kept result. It returns 1 again,
    // but downloads stays at 1.
    EXPECT_EQ(oWebCallFkt().Callbookautoalt_sucheundParseQRZCOM(pfad, QStringLiteral("dl1abc"),
                                                                QString()),
              1);
    EXPECT_EQ(q.downloads, 1);
    EXPECT_EQ(oWebCallFkt().LastResultAll[1], QStringLiteral("Hans"));
}

// ---------------------------------------------------------------- call-data service

TEST(VXCallHG, ParseMatchesTheCallSignInAnyCase)
{
    TdbwebVXCallHG v;
    v.Parse(QStringLiteral("DL1ABC"),
            QStringLiteral("dl1abc\nJO62QM\nHans\nBerlin\nEU-005\nD01\n2023-05-01\nmehr"));
    EXPECT_EQ(v.LastResult[0], QStringLiteral("DL1ABC"));
    EXPECT_EQ(v.LastResult[25], QStringLiteral("JO62QM"));
    EXPECT_EQ(v.LastResult[2], QStringLiteral("Hans"));
    EXPECT_EQ(v.LastResult[1], QStringLiteral("Berlin"));
    EXPECT_EQ(v.LastResult[7], QStringLiteral("EU-005"));
    EXPECT_EQ(v.LastResult[29], QStringLiteral("D01"));
    EXPECT_EQ(v.LastResult[30], QStringLiteral("2023-05-01"));
    EXPECT_EQ(v.LastResult[26], QStringLiteral("1"));
    EXPECT_EQ(v.LastResult[8], QStringLiteral("VX-Cloud [HG]"));

    // An answer for another call sign must also wipe the previous result, or DL1ABC's old data
    // would pass for the new answer.
    v.Parse(QStringLiteral("DL1ABC"), QStringLiteral("DL9ZZ\nJO00"));
    EXPECT_EQ(v.LastResult, TCallDataArr{});
    // A matching answer with fewer lines leaves the missing entries empty.
    v.Parse(QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC\nJO62"));
    EXPECT_EQ(v.LastResult[25], QStringLiteral("JO62"));
    EXPECT_TRUE(v.LastResult[30].isEmpty());
}

TEST(VXCallHG, UploadParametersOnlyForFilledFields)
{
    QMap<uint8_t, QString> qso{{2, QStringLiteral("DL1ABC")}, {1, QStringLiteral("03.04.2024")}};
    // The map is captured by reference, so fields added later are seen, and a number not in it
    // gives an empty string, which leaves the parameter out.
    auto feld = [&qso](uint8_t nr) { return qso.value(nr); };
    EXPECT_EQ(TdbwebVXCallHG::UploadParameter(feld),
              QStringLiteral("&CDCall=DL1ABC&CDDate=2024-04-03"));
    qso[19] = QStringLiteral("Hans");
    qso[7] = QStringLiteral("D01");
    qso[69] = QStringLiteral("L1");
    qso[6] = QStringLiteral("JO62QM");
    qso[20] = QStringLiteral("Berlin");
    qso[10] = QStringLiteral("EU005");
    // The parameters come in their own order, not by field number: 19 stands before 7 and 69.
    // Values are also rewritten on the way, 03.04.2024 to 2024-04-03 and EU005 to EU-005.
    EXPECT_EQ(TdbwebVXCallHG::UploadParameter(feld),
              QStringLiteral("&CDCall=DL1ABC&CDDate=2024-04-03&CDName=Hans&CDDOK=D01&CDLDK=L1"
                             "&CDLoc=JO62QM&CDQTH=Berlin&CDIOTA=EU-005"));
}

// As a member, v is built before startSetups runs and destroyed after stopSetups, so its
// constructor and destructor must manage without the settings.
struct PruefFixture : ::testing::Test
{
    PruefFixture()
    {
        qddata::startSetups();
        oSetups->getDirs()->DirTemp = dir.path();
        // Only this address has a page; a download for another call sign fails. The lines end in
        // CR LF, and the CR must be stripped before comparing, or no field would match.
        v.seiten[TdbwebVXCallHG::AbfrageAdresse(QStringLiteral("DL1ABC"))] =
            QByteArray("DL1ABC\r\nJO62QM\r\nHans\r\nBerlin\r\nEU-005\r\nD01\r\n2023-05-01\r\n");
    }
    ~PruefFixture() override { qddata::stopSetups(); }
    // Place and d01 are passed in a different case from the service's Berlin and D01, so each
    // comparison also checks that case does not matter for them.
    bool pruefe(QString &falsch, const char *loc, const char *iota, const char *datum,
                const char *name = "hans")
    {
        return v.HoleDirektAusWebUndPruefe(falsch, QStringLiteral("DL1ABC"), QLatin1String(loc),
                                           QLatin1String(name), QStringLiteral("BERLIN"),
                                           QLatin1String(iota), QStringLiteral("d01"),
                                           QLatin1String(datum));
    }
    qdtest::ScratchDataFolder dir;
    MitFakes<TdbwebVXCallHG> v;
};

TEST_F(PruefFixture, OlderServiceDataAreComparedWithTheQso)
{
    QString falsch = QStringLiteral("x");
    // The service's date, 2023-05-01, is one day before the QSO, so the fields are compared. EU005
    // matches EU-005, and falsch is emptied although it held text.
    EXPECT_TRUE(pruefe(falsch, "JO62QM", "EU005", "02.05.2023"));
    EXPECT_TRUE(falsch.isEmpty());
    // The text lists the service's values for the fields that differ, each after two spaces. The
    // locator is compared with regard to case, so jo62qm counts as different, while BERLIN and d01
    // are not listed.
    EXPECT_FALSE(pruefe(falsch, "jo62qm", "EU-006", "02.05.2023", "Otto"));
    EXPECT_EQ(falsch, QStringLiteral("  Loc: JO62QM  Name: Hans  IOTA: EU-005"));
    // Data of the QSO's own day are not older: nothing is compared.
    EXPECT_TRUE(pruefe(falsch, "AA00", "EU-006", "01.05.2023"));
    EXPECT_TRUE(falsch.isEmpty());
    // Three checks of one call sign made three downloads: this path keeps no earlier answer.
    EXPECT_EQ(v.downloads, 3);

    // An empty call sign and a failed download both give true.
    EXPECT_TRUE(v.HoleDirektAusWebUndPruefe(falsch, QString(), {}, {}, {}, {}, {}, {}));
    EXPECT_TRUE(v.HoleDirektAusWebUndPruefe(falsch, QStringLiteral("DL9ZZ"), QStringLiteral("AA00"),
                                            {}, {}, {}, {}, QStringLiteral("01.01.2030")));
    // Only one of the last two calls adds to the count: the empty call sign returns before a
    // download, while DL9ZZ tries one and fails.
    EXPECT_EQ(v.downloads, 4);
}

} // namespace webcall_test
