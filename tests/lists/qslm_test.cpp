// The QSL-manager lists: records, finders, the manager of a call and the conversion of old files.
#include "listentest.h"

#include <sqlite3.h>

namespace qslm_test {

using namespace qdtest;

namespace {

// Rows are stored through TdbQSLM itself, so the preparation of a test runs the same Clear,
// setters and Add that the tests check.
class QSLMTest : public ListenTest
{
protected:
    // Clear comes first because Add stores the whole work record, and a field not set here must
    // not carry an old value. ASSERT_TRUE needs a void function and leaves only this helper; the
    // calling test goes on after a failed Add.
    static void neu(enumQSLM liste, const QString &call, const QString &mgr,
                    enumTreiberTyp typ = eTreiberSQLite)
    {
        TdbQSLM t(liste, typ);
        t.Clear();
        t.SetRufz(call);
        t.SetManager(mgr);
        ASSERT_TRUE(t.Add(eDBAddStd)) << t.letzterFehler.toStdString();
    }
};

TEST_F(QSLMTest, GoldenRecordsSurviveAddFindAndReloadByteForByte)
{
    TqvQSLM g1 = musterRec<TqvQSLM>(1);
    // The lengths are set by hand to stay within the widths of 12, 10 and 15 characters, so str()
    // gives a call that FindeRufZ can look up. The second record fills its fields completely, with
    // 12 and 80.
    g1.RufZ.len = 6;
    g1.Manager.len = 5;
    g1.Hinweis.len = 15;
    TqvQSLMON g2 = musterRec<TqvQSLMON>(2);
    g2.RufZ.len = 12;
    g2.Manager.len = 80;
    {
        TdbQSLM t1(eQSLMListe1, eTreiberSQLite);
        ASSERT_TRUE(t1.mitopendb);
        t1.Clear();
        // Assigning the whole record goes past the setters, so bytes behind a field's length take
        // part in the comparison too.
        t1.neuRecQSLM = g1;
        ASSERT_TRUE(t1.Add(eDBAddStd));
        EXPECT_EQ(satzBytes(t1.iRecQSLM), satzBytes(g1));
        TdbQSLM t2(eQSLMListe2, eTreiberSQLite);
        t2.Clear();
        t2.neuRecQSLMon = g2;
        ASSERT_TRUE(t2.Add(eDBAddStd));
    }
    // New connections are opened after this, so the rows must come from the files and not from
    // something the first tables held.
    sqliteDriverListe().SchliesseConnections(false);
    TdbQSLM t1(eQSLMListe1, eTreiberSQLite);
    ASSERT_TRUE(t1.FindeRufZ(g1.RufZ.str()));
    EXPECT_EQ(satzBytes(t1.iRecQSLM), satzBytes(g1));
    // Finding a row fills the read record and the work copy alike, so a later Change starts from
    // the stored bytes and alters only what a setter touched.
    EXPECT_EQ(satzBytes(t1.neuRecQSLM), satzBytes(g1));
    TdbQSLM t2(eQSLMListe2, eTreiberSQLite);
    ASSERT_TRUE(t2.FindeRufZ(g2.RufZ.str()));
    EXPECT_EQ(satzBytes(t2.iRecQSLMon), satzBytes(g2));
    // The second list's record keeps every byte also after a change of its manager.
    t2.SetManager(QStringLiteral("QSL via DL1ABC"));
    ASSERT_TRUE(t2.Change(eDBChangeStd)) << t2.letzterFehler.toStdString();
    TdbQSLM t3(eQSLMListe2, eTreiberSQLite);
    ASSERT_TRUE(t3.FindeRufZ(g2.RufZ.str()));
    EXPECT_EQ(satzBytes(t3.iRecQSLMon), satzBytes(t2.neuRecQSLMon));
    EXPECT_EQ(t3.ManagerOhneVia(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST(QSLMVia, ManagerOhneViaTakesTheFirstWordAfterVia)
{
    // The search takes "via" and "VIA" but not "Via", and it is not bound to whole words: in
    // "serviator" it hits the middle and leaves "tor". In "VIA ALPHA via BRAVO" the lower-case one
    // decides, although it stands later. Without a hit, or with nothing behind it, the answer is
    // empty.
    struct
    {
        const char *text, *soll;
    } faelle[] = {
        {"QSL via ALPHA direct", "ALPHA"},
        {"via   ALPHA", "ALPHA"},
        {"VIA ALPHA", "ALPHA"},
        {"Via ALPHA", ""},
        {"direct only", ""},
        {"QSL via", ""},
        {"serviator", "tor"},
        {"VIA ALPHA via BRAVO", "BRAVO"},
        {"", ""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(qdlists::managerOhneVia(QString::fromLatin1(f.text)), QString::fromLatin1(f.soll))
            << f.text;
}

TEST_F(QSLMTest, AccessorsCutToTheFieldWidths)
{
    TdbQSLM t1(eQSLMListe1, eTreiberSQLite);
    // Fourteen characters go in and the first twelve come back. Manager and note are cut in the
    // same way to 10 and 15, blanks included, so the note keeps its trailing blank.
    t1.SetRufz(QStringLiteral("DL1ABCDEFGHIJK"));
    t1.SetManager(QStringLiteral("QSL via ABC"));
    t1.SetHinweis(QStringLiteral("nur direkt mit SASE"));
    EXPECT_EQ(t1.Rufz(), QStringLiteral("DL1ABCDEFGHI"));
    EXPECT_EQ(t1.Manager(), QStringLiteral("QSL via AB"));
    EXPECT_EQ(t1.Hinweis(), QStringLiteral("nur direkt mit "));
    // The first list's manager comes unchanged.
    EXPECT_EQ(t1.ManagerOhneVia(), QStringLiteral("QSL via AB"));

    TdbQSLM t2(eQSLMListe2, eTreiberSQLite);
    const QString lang = QString(QStringLiteral("x")).repeated(90);
    t2.SetManager(lang);
    EXPECT_EQ(t2.Manager(), lang.left(80));
    // The second list has no note: the setter takes the text without complaint and the getter
    // stays empty.
    t2.SetHinweis(QStringLiteral("Hinweis"));
    EXPECT_TRUE(t2.Hinweis().isEmpty());

    // Clear then Add stores a deletion word of 0.
    t1.Clear();
    t1.SetRufz(QStringLiteral("DK0AA"));
    t1.SetManager(QStringLiteral("DL2BB"));
    t1.neuRecQSLM.dele = 0;
    ASSERT_TRUE(t1.Add(eDBAddStd));
    EXPECT_EQ(t1.iRecQSLM.dele, 0);
    // The main key comes from the record as read, not from the work copy.
    t1.SetRufz(QStringLiteral("ZZ9ZZ"));
    // SQLite keys join call and manager with "||"; the old engine pads them with blanks instead,
    // as the conversion test shows.
    EXPECT_EQ(t1.getHauptKeyStr(), QStringLiteral("DK0AA||DL2BB"));
    EXPECT_EQ(t1.getHauptKeyNr(), 3);
    EXPECT_EQ(t2.getHauptKeyNr(), 2);
    EXPECT_EQ(ToDatQSLM::GetDatName(eQSLMListe1), QStringLiteral("VEMPQSLM"));
    EXPECT_EQ(ToDatQSLM::GetDatName(eQSLMListe2), QStringLiteral("VEMPQSLO"));
}

TEST_F(QSLMTest, TheManagerOfACallReadsTheSecondListFirst)
{
    neu(eQSLMListe1, QStringLiteral("3B8AA"), QStringLiteral("G3ABC"));
    neu(eQSLMListe2, QStringLiteral("3B8AA"), QStringLiteral("QSL via F5XYZ direct"));
    neu(eQSLMListe1, QStringLiteral("9X0ZZ"), QStringLiteral("ON4QQ"));
    neu(eQSLMListe2, QStringLiteral("9X0ZZ"), QStringLiteral("only LoTW"));
    neu(eQSLMListe1, QStringLiteral("T32XX"), QStringLiteral("W1AW"));
    struct
    {
        const char *call, *soll;
    } faelle[] = {
        {"3B8AA", "F5XYZ"}, // second list wins
        {"9x0zz", "ON4QQ"}, // second list without via falls through
        {"T32XX", "W1AW"},  // only in the first list
        {"K1XX", ""},       // in neither
        {"", ""},
    };
    // The lookup ignores the case of the call: "9x0zz" reaches the rows stored as "9X0ZZ". An
    // unknown or empty call gives an empty string.
    for (const auto &f : faelle)
        EXPECT_EQ(qdlists::QSLManagerZuCall(QString::fromLatin1(f.call)),
                  QString::fromLatin1(f.soll))
            << f.call;
}

TEST_F(QSLMTest, AddAndChangeAnswerFalseWithTheCauseOnAUniqueKeyClash)
{
    neu(eQSLMListe1, QStringLiteral("3B8AA"), QStringLiteral("G3ABC"));
    // One call may have several managers: only the pair of call and manager must be unique, so
    // this second row is accepted.
    neu(eQSLMListe1, QStringLiteral("3B8AA"), QStringLiteral("G4XYZ"));
    neu(eQSLMListe2, QStringLiteral("3B8AA"), QStringLiteral("via G3ABC"));
    for (const enumQSLM liste : {eQSLMListe1, eQSLMListe2}) {
        TdbQSLM t(liste, eTreiberSQLite);
        t.Clear();
        // The new entries differ from the stored ones only in upper and lower case, and still
        // count as duplicates.
        t.SetRufz(QStringLiteral("3b8aa"));
        t.SetManager(liste == eQSLMListe1 ? QStringLiteral("G3ABC") : QStringLiteral("VIA g3abc"));
        EXPECT_FALSE(t.Add(eDBAddStd)) << liste;
        EXPECT_TRUE(t.letzterFehler.contains(QStringLiteral("gibt es schon")))
            << t.letzterFehler.toStdString();
    }
    EXPECT_EQ(TdbQSLM(eQSLMListe1, eTreiberSQLite).UsedRecs(), 2);
    EXPECT_EQ(TdbQSLM(eQSLMListe2, eTreiberSQLite).UsedRecs(), 1);

    // Changing a row onto another row's call and manager is refused; the read record stays.
    TdbQSLM t(eQSLMListe1, eTreiberSQLite);
    ASSERT_TRUE(t.FindeManagerRufZ(QStringLiteral("G4XYZ"), QStringLiteral("3B8AA")));
    const QByteArray vorher = satzBytes(t.iRecQSLM);
    t.SetManager(QStringLiteral("G3ABC"));
    EXPECT_FALSE(t.Change(eDBChangeStd));
    EXPECT_TRUE(t.letzterFehler.contains(QStringLiteral("gibt es schon")));
    EXPECT_EQ(satzBytes(t.iRecQSLM), vorher);
    // Its own call and manager are no clash.
    t.SetManager(QStringLiteral("G4XYZ"));
    t.SetHinweis(QStringLiteral("neu"));
    EXPECT_TRUE(t.Change(eDBChangeStd)) << t.letzterFehler.toStdString();
    EXPECT_TRUE(t.letzterFehler.isEmpty());

    // Without a table: the cause names it.
    oSetups->getDirs()->DirDaten = dir.path() + "fehlt/";
    // An open connection could still reach the table in the former folder, so it is closed after
    // the path is switched.
    sqliteDriverListe().SchliesseConnections(false);
    TdbQSLM ohne(eQSLMListe2, eTreiberSQLite);
    ohne.SetRufz(QStringLiteral("X"));
    EXPECT_FALSE(ohne.Add(eDBAddStd));
    EXPECT_TRUE(ohne.letzterFehler.contains(QStringLiteral("VEMPQSLO")))
        << ohne.letzterFehler.toStdString();
}

TEST_F(QSLMTest, OldEngineFilesAreConvertedOnceOnFirstOpen)
{
    neu(eQSLMListe1, QStringLiteral("3B8AA"), QStringLiteral("G3ABC"), eTreiberIsam);
    neu(eQSLMListe1, QStringLiteral("T32XX"), QStringLiteral("W1AW"), eTreiberIsam);
    neu(eQSLMListe2, QStringLiteral("3B8AA"), QStringLiteral("QSL via F5XYZ"), eTreiberIsam);
    {
        // This block ends before the SQLite tables are opened, so this table no longer holds the
        // old file when it is converted.
        TdbQSLM isam(eQSLMListe1, eTreiberIsam);
        ASSERT_TRUE(isam.FindeRufZ(QStringLiteral("T32XX")));
        EXPECT_EQ(isam.getHauptKeyStr(), QStringLiteral("T32XX       W1AW           "));
    }
    ASSERT_TRUE(inOrdner("VEMPQSLM.DAT"));
    ASSERT_TRUE(inOrdner("VEMPQSLO.DAT"));
    {
        TdbQSLM t1(eQSLMListe1, eTreiberSQLite);
        // Each list converts its own file on its own first open, so the second list still answers
        // 1 after the first one was done.
        EXPECT_EQ(t1.wurdeKonvertiert(), 1);
        EXPECT_EQ(t1.UsedRecs(), 2);
        TdbQSLM t2(eQSLMListe2, eTreiberSQLite);
        EXPECT_EQ(t2.wurdeKonvertiert(), 1);
    }
    EXPECT_FALSE(inOrdner("VEMPQSLM.DAT"));
    EXPECT_EQ(qdlists::QSLManagerZuCall(QStringLiteral("3B8AA")), QStringLiteral("F5XYZ"));
    EXPECT_EQ(qdlists::QSLManagerZuCall(QStringLiteral("T32XX")), QStringLiteral("W1AW"));
    // Later opens leave the table alone.
    TdbQSLM t1(eQSLMListe1, eTreiberSQLite);
    EXPECT_EQ(t1.wurdeKonvertiert(), 0);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

} // namespace

} // namespace qslm_test
