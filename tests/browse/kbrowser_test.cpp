// The page browser on a fake driver: the edges of key range and screen, deleted records,
// filters, the read lock of shared tables, unreadable records and the work a page move costs.
#include "fakebrowser.h"

#include <gtest/gtest.h>

namespace kbrowser_test {

using namespace browsetest;

namespace {

// One fake table with a browser on it. drv stands before b because b is built on drv: members are
// constructed in declaration order and destroyed in reverse, so the driver outlives its browser.
// Empty bounds leave the whole table in range.
struct Umgebung
{
    FakeTreiber drv;
    FakeOwner owner;
    TKBrowser b;
    Umgebung(int keys, int rows, const QString &low = {}, const QString &high = {})
        : drv(kKeys(keys)), b(drv, 1, uint16_t(rows), 1, low, high, false)
    {
    }
};

// One row of the edge table. The steps run on a fresh Umgebung, and the loop below compares the
// outcome with the three expected values at the end of the struct.
struct Fall
{
    const char *name;
    int keys;
    int rows;
    QString low, high;
    // Runs the steps and answers the last page operation's code.
    std::function<int(Umgebung &)> schritte;
    // The keys on the screen from the top. Blank rows are left out, so three keys on a 20-row
    // screen give a list of three.
    QStringList erwartet;
    // The expected cursor row, counted from 1. It is 1 for an empty page too.
    int cur;
    int code;
};

// Each case ends in a page operation whose code, screen and cursor are compared, followed by rules
// that hold for every row after any of these operations.
TEST(KBrowserKanten, Tabelle)
{
    const Fall faelle[] = {
        {"leerer Bereich, erste Seite",
         20,
         5,
         "X",
         "Y",
         [](Umgebung &u) {
             bool ch;
             // The keys begin with K, so nothing lies between X and Y, and going to the last page
             // has to report that just as the first page does.
             EXPECT_EQ(u.b.HBuildLastPage(u.owner, ch), KBrNichts);
             return u.b.HBuildFirstPage(u.owner, ch);
         },
         {},
         1,
         KBrNichts},
        {"leerer Bereich nach voller Seite: Texte weg",
         20,
         5,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             u.b.HBuildFirstPage(u.owner, ch);
             // The bounds are moved past the keys while a full page is showing and the cursor is
             // on row 3. The next build finds nothing, the cursor falls back to row 1, and the
             // five old texts must be gone.
             u.b.LowKey_ = "X";
             u.b.HighKey_ = "Y";
             u.b.SetCurDSRow(3);
             EXPECT_EQ(u.b.HBuildFirstPage(u.owner, ch), KBrNichts);
             const int r = u.b.BuildThisPage(u.owner, ch);
             // Unlike schirm, texte reports blank rows as well, hence five empty strings for five
             // rows.
             EXPECT_EQ(texte(u.b), QStringList(5, QString()));
             return r;
         },
         {},
         1,
         KBrNichts},
        {"drei Schluessel, 20 Zeilen, erste Seite",
         20,
         20,
         "K05",
         "K07",
         [](Umgebung &u) {
             bool ch;
             return u.b.HBuildFirstPage(u.owner, ch);
         },
         {"K05", "K06", "K07"},
         1,
         KBrOk},
        {"drei Schluessel, 20 Zeilen, letzte Seite",
         20,
         20,
         "K05",
         "K07",
         [](Umgebung &u) {
             bool ch;
             return u.b.HBuildLastPage(u.owner, ch);
         },
         {"K05", "K06", "K07"},
         3,
         KBrOk},
        {"eine Zeile: letzte Seite",
         20,
         1,
         "",
         "K10",
         [](Umgebung &u) {
             bool ch;
             return u.b.HBuildLastPage(u.owner, ch);
         },
         {"K10"},
         1,
         KBrOk},
        {"eine Zeile: naechste um 1, am Ende 0",
         20,
         1,
         "",
         "K10",
         [](Umgebung &u) {
             bool ch;
             // The start value 9 is neither of the expected counts, so the check for 1 passes only
             // if the move writes its result here.
             uint16_t moved = 9;
             u.b.HBuildFirstPage(u.owner, ch);
             u.b.HBuildNextPage(u.owner, 1, moved, true, 0, ch, 0);
             EXPECT_EQ(moved, 1);
             EXPECT_EQ(schirm(u.b), QStringList{"K02"});
             u.b.HBuildLastPage(u.owner, ch);
             // K10 is the upper bound although the table goes on to K20. The move stops at the
             // bound, and moving by 0 is no error: the code stays KBrOk.
             const int r = u.b.HBuildNextPage(u.owner, 1, moved, true, 0, ch, 0);
             EXPECT_EQ(moved, 0);
             return r;
         },
         {"K10"},
         1,
         KBrOk},
        {"naechste Seite ueber das Ende: Cursor auf letzte Zeile",
         12,
         5,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             uint16_t moved = 0;
             u.b.HBuildFirstPage(u.owner, ch);
             // Twelve keys on five rows: the last full page starts at K08, so of the 20 rows asked
             // for only 12 - 5 = 7 can be moved. The second call starts on that page and moves 0.
             u.b.HBuildNextPage(u.owner, 20, moved, true, 1, ch, 0);
             EXPECT_EQ(moved, 7);
             const int r = u.b.HBuildNextPage(u.owner, 5, moved, true, 1, ch, 0);
             EXPECT_EQ(moved, 0);
             return r;
         },
         {"K08", "K09", "K10", "K11", "K12"},
         5,
         KBrOk},
        {"erster Datensatz geloescht: vorige Seite ohne Luecke",
         20,
         5,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             uint16_t moved = 0;
             u.b.HBuildFirstPage(u.owner, ch);
             u.b.HBuildNextPage(u.owner, 5, moved, true, 0, ch, 0);
             // Record 6 is K06, the top row of the page now showing (K06 to K10). Going back five
             // must still bring K01 to K05 and count 5, though the row it starts from is gone.
             u.drv.geloescht.insert(6);
             const int r = u.b.HBuildPrevPage(u.owner, 5, moved, true, 0, ch);
             EXPECT_EQ(moved, 5);
             return r;
         },
         {"K01", "K02", "K03", "K04", "K05"},
         1,
         KBrOk},
        {"aktueller Datensatz geloescht: der naechste",
         20,
         5,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             u.b.HBuildFirstPage(u.owner, ch);
             u.b.SetCurDSRow(3);
             // Record 3 is K03, under the cursor. The rebuild puts its successor K04 into row 3,
             // keeps K01 and K02 above and fills up below to K06.
             u.drv.geloescht.insert(3);
             return u.b.HBuildThisPage(u.owner, ch);
         },
         {"K01", "K02", "K04", "K05", "K06"},
         3,
         KBrOk},
        {"aktueller Datensatz geloescht, keiner danach: der vorige",
         20,
         5,
         "",
         "K05",
         [](Umgebung &u) {
             bool ch;
             u.b.HBuildLastPage(u.owner, ch);
             // Going to the last page left the cursor on K05. K06 exists but lies beyond the upper
             // bound, so it is no successor; the cursor takes K04 and the page shrinks to four
             // rows.
             u.drv.geloescht.insert(5);
             return u.b.HBuildThisPage(u.owner, ch);
         },
         {"K01", "K02", "K03", "K04"},
         4,
         KBrOk},
        {"Filter lehnt alles ab",
         20,
         5,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             uint16_t moved = 0;
             // A filter that accepts nothing must look like an empty range: last, next and first
             // page each answer KBrNichts, and none may loop on.
             u.owner.filter = [](const RowRec &) { return false; };
             EXPECT_EQ(u.b.HBuildLastPage(u.owner, ch), KBrNichts);
             EXPECT_EQ(u.b.HBuildNextPage(u.owner, 5, moved, true, 0, ch, 0), KBrNichts);
             return u.b.HBuildFirstPage(u.owner, ch);
         },
         {},
         1,
         KBrNichts},
        {"Schirm 20 -> 10, Cursor auf 15: rollt um 5",
         30,
         20,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             u.b.HBuildFirstPage(u.owner, ch);
             // The cursor row 15 does not fit into 10 rows, so the page rolls by 15 - 10 = 5. K06
             // becomes the top and the cursor, now on row 10, still marks K15.
             u.b.SetCurDSRow(15);
             return u.b.HShrinkPage(u.owner, 10);
         },
         {"K06", "K07", "K08", "K09", "K10", "K11", "K12", "K13", "K14", "K15"},
         10,
         KBrOk},
        {"Schirm 20 -> 10, Cursor auf 4: rollt nicht",
         30,
         20,
         "",
         "",
         [](Umgebung &u) {
             bool ch;
             u.b.HBuildFirstPage(u.owner, ch);
             // Row 4 also exists on the smaller screen, so the top stays K01 and just the lower
             // ten rows go.
             u.b.SetCurDSRow(4);
             return u.b.HShrinkPage(u.owner, 10);
         },
         {"K01", "K02", "K03", "K04", "K05", "K06", "K07", "K08", "K09", "K10"},
         4,
         KBrOk},
        {"neue Seite unter dem Bereich beginnt an der unteren Grenze",
         20,
         3,
         "K05",
         "K10",
         [](Umgebung &u) { return u.b.HBuildNewPage(u.owner, 1, "A", 7, 2, 3); },
         {"K05", "K06", "K07"},
         1,
         KBrOk},
        {"neue Seite ueber dem Bereich endet an der oberen Grenze",
         20,
         3,
         "K05",
         "K10",
         [](Umgebung &u) { return u.b.HBuildNewPage(u.owner, 1, "Z", 1, 2, 3); },
         {"K08", "K09", "K10"},
         3,
         KBrOk},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // A new table and browser for each case, because the steps delete records, set filters and
        // move bounds.
        Umgebung u(f.keys, f.rows, f.low, f.high);
        EXPECT_EQ(f.schritte(u), f.code);
        EXPECT_EQ(schirm(u.b), f.erwartet);
        EXPECT_EQ(u.b.CurDSRow(), f.cur);
        // StatusOK must mirror the returned code; a page that ended with KBrNichts leaves it
        // false.
        EXPECT_EQ(u.b.StatusOK, f.code == KBrOk);
        // The check runs over all screen rows, blank ones included: a row with a record carries
        // the text built from its own key, a row without one has no text, and both work flags are
        // down again.
        for (int i = 1; i <= u.b.NrOfDSRows(); ++i) {
            const RowRec &z = u.b.Zeile(i);
            EXPECT_EQ(z.Row, z.Ref > 0 ? "Text " + z.IKS : QString()) << "Zeile " << i;
            EXPECT_FALSE(z.RowBuilt);
            EXPECT_FALSE(z.RowModified);
        }
    }
}

// The filter of a list screen may rely on being asked about keys inside the bounds alone. A
// lookahead past K06, or a start before K03, would show up in gesehen.
TEST(KBrowser, FilterSiehtKeinenSchluesselAusserhalbDesBereichs)
{
    Umgebung u(20, 5, "K03", "K06");
    QStringList gesehen;
    u.owner.filter = [&](const RowRec &r) {
        gesehen << r.IKS;
        // Of the records 3 to 6 the even ones pass, which leaves K04 and K06.
        return r.Ref % 2 == 0;
    };
    bool ch;
    EXPECT_EQ(u.b.HBuildFirstPage(u.owner, ch), KBrOk);
    EXPECT_EQ(schirm(u.b), (QStringList{"K04", "K06"}));
    // Plain string comparison is enough here, since these keys have equal length.
    for (const QString &k : gesehen)
        EXPECT_TRUE(k >= "K03" && k <= "K06") << k.toStdString();
}

TEST(KBrowser, SeiteWeiterLiestUndBautNurDieNeuenZeilen)
{
    // A million keys: a page move costs one find, one key step and one read per new row.
    FakeTreiber drv(1000000, [](int i) { return QString::number(i).rightJustified(7, '0'); });
    FakeOwner owner;
    TKBrowser b(drv, 1, 20, 1, {}, {}, false);
    bool ch = false;
    ASSERT_EQ(b.HBuildFirstPage(owner, ch), KBrOk);
    EXPECT_EQ(drv.reads, 20);
    EXPECT_EQ(owner.builds, 20);

    for (int seite = 1; seite <= 3; ++seite) {
        // The counters are cleared before each move, so the numbers below are the cost of that
        // move and not a running total.
        drv.nextCalls = drv.prevCalls = drv.findCalls = drv.reads = 0;
        owner.builds = 0;
        uint16_t moved = 0;
        ASSERT_EQ(b.HBuildNextPage(owner, 20, moved, true, 0, ch, 0), KBrOk);
        EXPECT_EQ(moved, 20);
        EXPECT_EQ(drv.findCalls, 1);
        EXPECT_EQ(drv.nextCalls, 20);
        EXPECT_EQ(drv.prevCalls, 0);
        EXPECT_EQ(drv.reads, 20);
        EXPECT_EQ(owner.builds, 20);
        // Keys count from 0 here. After the first move the page holds 20 to 39, after the third 60
        // to 79.
        EXPECT_EQ(b.Zeile(1).IKS, QString::number(seite * 20).rightJustified(7, '0'));
        EXPECT_EQ(b.Zeile(20).Row,
                  "Text " + QString::number(seite * 20 + 19).rightJustified(7, '0'));
    }

    // One row down: one new row is read, the other 19 only move.
    drv.nextCalls = drv.findCalls = drv.reads = 0;
    owner.builds = 0;
    uint16_t moved = 0;
    ASSERT_EQ(b.HBuildNextPage(owner, 1, moved, true, 2, ch, 0), KBrOk);
    EXPECT_EQ(drv.reads, 1);
    EXPECT_EQ(owner.builds, 1);
    // The page was 60 to 79; one row down makes it 61 to 80, with the cursor on the new bottom
    // row.
    EXPECT_EQ(b.CurDSRow(), 20);
    EXPECT_EQ(b.Zeile(20).IKS, QString::number(80).rightJustified(7, '0'));
}

// The flag lets a caller skip repainting. It has to compare row contents, since the page position
// is the same in the second and third call.
TEST(KBrowser, UnveraenderteZeilenMeldenKeineAenderung)
{
    Umgebung u(20, 5);
    bool ch = false;
    u.b.HBuildLastPage(u.owner, ch);
    EXPECT_TRUE(ch);
    // ch is still true from the first call, so the operation must clear it itself when nothing
    // differs.
    u.b.HBuildLastPage(u.owner, ch);
    EXPECT_FALSE(ch);
    // Same records, different text: the keys alone would not reveal this change.
    u.owner.praefix = "Neu ";
    u.b.HBuildThisPage(u.owner, ch);
    EXPECT_TRUE(ch);
}

// A failed build leaves StatusOK false, and the next move uses that as its sign to build the
// current page again before it goes on.
TEST(KBrowser, NachFehlschlagBautSeiteWeiterErstDieSeiteNeu)
{
    Umgebung u(20, 5);
    bool ch;
    uint16_t moved = 0;
    u.b.HBuildFirstPage(u.owner, ch);
    // Record 2 is K02, on the page that is rebuilt next, so the rebuild ends with KBrNichts.
    u.drv.unlesbar.insert(2);
    u.owner.praefix = "Neu ";
    EXPECT_EQ(u.b.HBuildThisPage(u.owner, ch), KBrNichts);
    EXPECT_FALSE(u.b.StatusOK);
    u.drv.unlesbar.clear();
    EXPECT_EQ(u.b.HBuildNextPage(u.owner, 5, moved, true, 0, ch, 0), KBrOk);
    // The rebuild is not counted as movement: moved holds the five rows of the move itself.
    EXPECT_EQ(moved, 5);
    EXPECT_TRUE(u.b.OtherAction);
}

// One unreadable record: its row is marked, the rows below it are built anyway, and the page
// still ends with code 1 so that the next move rebuilds it.
TEST(KBrowser, UnlesbarerDatensatzLaesstKeineAltenZeilenDarunter)
{
    Umgebung u(20, 5);
    bool ch;
    uint16_t moved = 0;
    u.b.HBuildFirstPage(u.owner, ch);
    // Record 7 is K07, the second row of the page K06 to K10 that the move brings up.
    u.drv.unlesbar.insert(7);
    EXPECT_EQ(u.b.HBuildNextPage(u.owner, 5, moved, true, 0, ch, 0), KBrNichts);
    EXPECT_TRUE(ch);
    EXPECT_FALSE(u.b.StatusOK);
    EXPECT_EQ(texte(u.b),
              (QStringList{"Text K06", KBrNichtLesbar, "Text K08", "Text K09", "Text K10"}));
    // The row keeps its place and is marked by Status as well as by the text.
    EXPECT_EQ(u.b.Zeile(2).Status, -1);

    // The next move rebuilds the page first; the record is readable again.
    u.drv.unlesbar.clear();
    // First K06 to K10 is built again, then the page moves by one, so K07 now heads it with its
    // proper text.
    EXPECT_EQ(u.b.HBuildNextPage(u.owner, 1, moved, true, 0, ch, 0), KBrOk);
    EXPECT_TRUE(u.b.OtherAction);
    EXPECT_EQ(texte(u.b),
              (QStringList{"Text K07", "Text K08", "Text K09", "Text K10", "Text K11"}));
}

TEST(KBrowser, GemeinsameTabelleErneuertDieLesesperreAlle64Schritte)
{
    Umgebung u(200, 1);
    u.drv.isam = true;
    u.drv.net = true;
    // A second browser, built after isam and net were set: whether it uses the read lock is
    // settled by the time its constructor returns. u.b was built before that and takes no part.
    TKBrowser b(u.drv, 1, 1, 1, {}, {}, false);
    ASSERT_TRUE(b.UseReadLock);
    // Just record 150 passes, so filling the single row takes 150 candidates: two full rounds of
    // 64 and a rest of 22, which gives two pauses.
    u.owner.filter = [](const RowRec &r) { return r.Ref == 150; };
    bool ch;
    ASSERT_EQ(b.HBuildFirstPage(u.owner, ch), KBrOk);
    EXPECT_EQ(schirm(b), QStringList{"K150"});
    EXPECT_EQ(u.owner.filterCalls, 150);
    // Taken for the page, given up for 50 ms after the 64th and 128th candidate, taken again;
    // the completion finds it held and only counts.
    const std::vector<QString> erwartet{"lock",   "unlock",   "sleep 50", "lock",
                                        "unlock", "sleep 50", "lock",     "unlock"};
    EXPECT_EQ(u.drv.sperrLog, erwartet);
    EXPECT_FALSE(u.drv.gesperrt);
    // Each lock has been matched by its release, so the count is back at zero.
    EXPECT_EQ(b.NoReadLockCount, 0);
}

// An ISAM table without the network flag is not shared, and the browser must then leave the lock
// alone altogether.
TEST(KBrowser, OhneNetzKeineLesesperre)
{
    Umgebung u(20, 5);
    u.drv.isam = true;
    TKBrowser b(u.drv, 1, 5, 1, {}, {}, false);
    bool ch;
    b.HBuildFirstPage(u.owner, ch);
    EXPECT_FALSE(b.UseReadLock);
    EXPECT_TRUE(u.drv.sperrLog.empty());
}

TEST(KBrowser, GesperrterDatensatzNachSechsKurzenVersuchenOhneFrage)
{
    Umgebung u(20, 5);
    u.drv.isam = true;
    int gefragt = 0;
    // This handler stands for the question to the user. It always answers true, so a false further
    // down can only come from the filter placed in front of it.
    u.drv.antwort = [&](const QByteArray &, qddata::IFDUserMsgType) {
        ++gefragt;
        return true;
    };
    TKBrowser b(u.drv, 1, 5, 1, {}, {}, false);
    u.drv.unlesbar.insert(3);
    bool ch;
    EXPECT_EQ(b.HBuildFirstPage(u.owner, ch), KBrNichts);
    EXPECT_EQ(b.Zeile(3).Row, KBrNichtLesbar);
    EXPECT_EQ(b.Zeile(5).Row, "Text K05");
    // While rows were read: 6 retries with delay 6 and a filter in front of the question.
    EXPECT_EQ(u.drv.retriesBeimLesen, 6);
    EXPECT_EQ(u.drv.delayBeimLesen, 6);
    ASSERT_TRUE(u.drv.antwortBeimLesen);
    // The three lock messages are answered with false and never reach the user's handler, as
    // gefragt shows. Another message, the defective index, is passed on and brings back the
    // handler's true.
    for (auto f : {qddata::IULockViolation, qddata::IULockRec, qddata::IULockFile})
        EXPECT_FALSE(u.drv.antwortBeimLesen("T", f));
    EXPECT_EQ(gefragt, 0);
    EXPECT_TRUE(u.drv.antwortBeimLesen("T", qddata::IUIndexDefect));
    EXPECT_EQ(gefragt, 1);
    // Afterwards the engine's own setting is back.
    EXPECT_EQ(u.drv.retries, 30);
    EXPECT_EQ(u.drv.delay, 30);
}

TEST(KBrowser, OeffnenScheitertMitMeldung)
{
    // Any open result other than 0 counts as failure; the 5 here must end the constructor with the
    // exception.
    struct Kaputt : FakeTreiber
    {
        Kaputt() : FakeTreiber(QStringList{}) { isam = true; }
        int isamOpenFile() override { return 5; }
    } drv;
    try {
        TKBrowser b(drv, 1, 5, 1, {}, {}, false);
        FAIL() << "no exception";
    } catch (const EConstructorInvalid &e) {
        EXPECT_STREQ(e.what(), "Datenbank kann nicht geöffnet werden!");
    }
}

TEST(KBrowser, SchirmWaechstAmEndeNachOben)
{
    Umgebung u(20, 20);
    bool ch;
    u.b.HBuildLastPage(u.owner, ch);
    // 20 rows become 5 with the cursor on K20 in row 20, so the page rolls by 15 to K16.
    u.b.HShrinkPage(u.owner, 5);
    EXPECT_EQ(schirm(u.b), (QStringList{"K16", "K17", "K18", "K19", "K20"}));
    EXPECT_EQ(u.b.CurDSRow(), 5);
    // There is no key after K20 to fill the three new rows, so they are added at the top. The
    // cursor moves from row 5 to 8 and stays on K20.
    EXPECT_EQ(u.b.HExpandPage(u.owner, 8), KBrOk);
    EXPECT_EQ(schirm(u.b), (QStringList{"K13", "K14", "K15", "K16", "K17", "K18", "K19", "K20"}));
    EXPECT_EQ(u.b.CurDSRow(), 8);
    EXPECT_EQ(u.b.Zeile(1).Row, "Text K13");
}

// Without an ISAM engine there is no estimate. Each position reads as 0, and of the positions
// asked for just the full scale leads to the last key; the middle one falls back to the first.
TEST(KBrowser, UngefaehreLageOhneMaschine)
{
    Umgebung u(20, 5);
    uint16_t pos = 7;
    EXPECT_EQ(u.b.HGetApprRelPos(pos, 100, "K10", 10), KBrOk);
    EXPECT_EQ(pos, 0);
    QString key;
    int32_t ref = 0;
    EXPECT_EQ(u.b.HGetApprKeyAndRef(u.owner, 0, 100, key, ref), KBrOk);
    EXPECT_EQ(key, "K01");
    EXPECT_EQ(u.b.HGetApprKeyAndRef(u.owner, 100, 100, key, ref), KBrOk);
    EXPECT_EQ(key, "K20");
    EXPECT_EQ(ref, 20);
    EXPECT_EQ(u.b.HGetApprKeyAndRef(u.owner, 50, 100, key, ref), KBrOk);
    EXPECT_EQ(key, "K01");
}

// An engine whose estimate of index i among n keys on a scale is i * scale / n, the probe
// the inverse: the bisection then finds the key whose own position is the asked one.
TEST(KBrowser, UngefaehreLageMitMaschine)
{
    struct Schaetzer : FakeTreiber
    {
        Schaetzer() : FakeTreiber(kKeys(90)) { isam = true; }
        int isamGetApprRelPos(int, uint16_t &RelPos, uint16_t Scale, const QString &,
                              int32_t ref) override
        {
            // On a scale of 100 with 90 keys this gives 1 for the first key and 99 for the last,
            // never 0 or 100. The browser itself has to bring its first and last key to the ends
            // of the scale, as checked below.
            RelPos = uint16_t(1 + (ref - 1) * (Scale - 2) / (n - 1));
            return 0;
        }
        int isamGetApprKeyAndRef(int, uint16_t RelPos, uint16_t Scale, QString &key,
                                 int32_t &ref) override
        {
            // Position 100 would give index 90, one past the end, hence the cap at n - 1. Position
            // 40 gives 40 * 90 / 100 = 36, which is K37.
            const int i = std::min(n - 1, RelPos * n / Scale);
            key = keyAt(i);
            ref = i + 1;
            return 0;
        }
    } drv;
    FakeOwner owner;
    TKBrowser b(drv, 1, 5, 1, {}, {}, false);
    uint16_t pos = 0;
    b.HGetApprRelPos(pos, 100, "K01", 1);
    EXPECT_EQ(pos, 0);
    b.HGetApprRelPos(pos, 100, "K90", 90);
    EXPECT_EQ(pos, 100);
    QString key;
    int32_t ref = 0;
    ASSERT_EQ(b.HGetApprKeyAndRef(owner, 40, 100, key, ref), KBrOk);
    uint16_t zurueck = 0;
    b.HGetApprRelPos(zurueck, 100, key, ref);
    // Both directions divide whole numbers and round down, so one step of difference is allowed.
    EXPECT_NEAR(zurueck, 40, 1) << key.toStdString();
}

} // namespace

namespace {

TEST(KBrowser, BereichsgrenzenWirkenAlsPraefix)
{
    struct Fall
    {
        const char *low, *high, *key;
        bool sqlite, drin;
    } faelle[] = {
        {"", "", "beliebig", false, true},   // empty bounds admit every key
        {"DL", "DL", "DL1ABC", false, true}, // a key that begins with the bound
        {"DL", "DL", "DK9", false, false},
        {"DL", "DL", "DM0", false, false},
        {"B", "", "A", false, false},
        {"", "B", "BZZZ", false, true},
        {"", "B", "C", false, false},
        // SQLite: a key with "," compares its part before the comma, padded to the bound.
        {"AB  ,1", "AB", "AB,99", true, true},
        {"ABC", "ABC", "AB,1", true, false},
        {"AB", "AB", "ABC,1", false, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.low) + "|" + f.high + "|" + f.key);
        // KeyInRange compares strings only, so a table without keys will do.
        FakeTreiber drv(QStringList{});
        drv.isam = !f.sqlite;
        TKBrowser b(drv, 1, 5, 1, f.low, f.high, false);
        // The upper bound counts as a prefix: BZZZ is within an upper bound of B, while C is not.
        EXPECT_EQ(b.KeyInRange(f.key), f.drin);
    }
}

TEST(KBrowser, ZeileMitDatensatzVergleichen)
{
    Umgebung u(10, 5);
    bool ch;
    u.b.HBuildFirstPage(u.owner, ch);
    RowRec r = u.b.Zeile(2);
    bool gleich = false;
    // Two separate answers: the code says whether the record could be fetched, gleich whether the
    // text built from it now equals the text in r.
    EXPECT_EQ(u.b.GetRowMatchingRec(u.owner, r, false, true, gleich), KBrOk);
    EXPECT_TRUE(gleich);
    u.owner.praefix = "Anders ";
    EXPECT_EQ(u.b.GetRowMatchingRec(u.owner, r, false, true, gleich), KBrOk);
    EXPECT_FALSE(gleich);
    // With the record gone the code changes to KBrNichts, which tells this case from a record
    // whose text merely differs.
    u.drv.geloescht.insert(2);
    EXPECT_EQ(u.b.GetRowMatchingRec(u.owner, r, false, true, gleich), KBrNichts);
    EXPECT_FALSE(gleich);
}

} // namespace

} // namespace kbrowser_test
