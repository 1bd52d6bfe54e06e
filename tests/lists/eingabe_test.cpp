// Input-form layout rows: records, the rows of one file, deleting them and the column names.
#include "listentest.h"
#include "projects/dbProjectSpalten.h"

#include <sqlite3.h>

namespace eingabe_test {

using namespace qdtest;

namespace {

// Checks the input-form layout table against real database files: a record must come back byte for
// byte, the rows of one file number are listed and deleted, and an older engine's data file is
// taken over. The helper zeile stores one row through a short-lived table object, while captions
// reads rows back through qdlists, so writing and reading do not share an object. The tables are
// opened by ListenTest::SetUp before a test body runs. Two tests close the driver's connections
// between steps, so that what follows starts on a new connection.
class EingabeTest : public ListenTest
{
protected:
    // Adds a row of file ref: a text label at position 0 or an input field.
    static int32_t zeile(int32_t ref, int32_t pos, const QString &caption,
                         enumTreiberTyp typ = eTreiberSQLite)
    {
        TdbEingabe t(eEingabeFeld, typ);
        t.Clear();
        t.neuRec.Ref = ref;
        t.neuRec.Pos = pos;
        // The position alone decides the kind of row: position 0 gives a label 'T' with Left 0,
        // position 2 an input field 'F' with Left 20.
        t.neuRec.Typ = pos ? 'F' : 'T';
        t.neuRec.Left = 10 * pos;
        t.setCaption(caption);
        EXPECT_TRUE(t.Add(eDBAddStd)) << t.letzterFehler.toStdString();
        return t.neuRec.autore;
    }

    QStringList captions(int32_t ref)
    {
        QStringList r;
        for (const TEingabeFeld &f : qdlists::eingabeZeilen(ref))
            r << f.Caption.str();
        return r;
    }

    // Two files with consecutive numbers and a third one further on.
    void dreiDateien()
    {
        // The rows go in out of order. Read back in order of insertion, file 7 would give Ort,
        // Überschrift, Name, so the caption checks depend on sorting by position.
        zeile(7, 2, QStringLiteral("Ort"));
        zeile(8, 1, QStringLiteral("Name8"));
        zeile(7, 0, QStringLiteral("Überschrift"));
        zeile(7, 1, QStringLiteral("Name"));
        zeile(6, 1, QStringLiteral("Name6"));
        zeile(8, 0, QStringLiteral("Titel8"));
    }
};

TEST_F(EingabeTest, GoldenRecordSurvivesAddFindAndReloadByteForByte)
{
    TEingabeFeld g = musterRec<TEingabeFeld>(5);
    // The pattern fills the record number and the string lengths too. The number is cleared
    // because Add assigns it, and the two lengths get fixed values.
    g.autore = 0;
    g.Ref = 41;
    g.Pos = 3;
    g.Format.len = 200;
    g.Caption.len = 50;
    int32_t nr = 0;
    {
        TdbEingabe t(eEingabeFeld, eTreiberSQLite);
        ASSERT_TRUE(t.mitopendb);
        t.Clear();
        t.setRec(g);
        ASSERT_TRUE(t.Add(eDBAddStd));
        nr = t.neuRec.autore;
        EXPECT_GT(nr, 0);
        // Add has written the new number into its record, so the expected record takes it over
        // before the bytes are compared.
        g.autore = nr;
        EXPECT_EQ(satzBytes(t.iRec), satzBytes(g));
    }
    // The first table object is already destroyed. Closing the connections as well makes the
    // search below read what was stored in the file.
    sqliteDriverListe().SchliesseConnections(false);
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    ASSERT_TRUE(t.FindeProjectPos(41, 3));
    EXPECT_EQ(satzBytes(t.getRec()), satzBytes(g));
    EXPECT_EQ(satzBytes(t.iRec), satzBytes(g));
    EXPECT_EQ(t.getHauptKeyStr(), QString::number(nr));
    EXPECT_FALSE(t.FindeProjectPos(41, 4));
    EXPECT_FALSE(t.FindeProjectPos(42, 3));
    // Captions are cut to 50 characters.
    t.setCaption(QString(QStringLiteral("abcdefghij")).repeated(6));
    EXPECT_EQ(t.getRec().Caption.str().size(), 50);
    EXPECT_EQ(ToDatEingabe::GetDatName(eEingabeFeld), QStringLiteral("QDINPUTS"));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(EingabeTest, RowsOfOneFileAreReadAndDeletedWithoutTouchingItsNeighbours)
{
    dreiDateien();
    EXPECT_EQ(captions(7), QStringList({"Überschrift", "Name", "Ort"}));
    EXPECT_EQ(captions(8), QStringList({"Titel8", "Name8"}));
    EXPECT_TRUE(captions(9).isEmpty());
    // The label at position 0 is left out of the column names, although captions lists it.
    EXPECT_EQ(qdlists::eingabeSpaltenNamen(7), QStringList({"Name", "Ort"}));
    EXPECT_EQ(qdlists::eingabeSpaltenName(7, 2), QStringLiteral("Ort"));
    EXPECT_TRUE(qdlists::eingabeSpaltenName(7, 3).isEmpty());
    // The projects name an own data file's columns through the started table.
    EXPECT_EQ(qdprojects::eingabeCaption(8, 1), QStringLiteral("Name8"));
    EXPECT_FALSE(qdprojects::eingabeFeldCaption()(8, 2).has_value());

    QString fehler;
    EXPECT_TRUE(qdlists::loescheEingabeZeilen(7, &fehler));
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(captions(7).isEmpty());
    EXPECT_EQ(captions(6), QStringList({"Name6"}));
    EXPECT_EQ(captions(8), QStringList({"Titel8", "Name8"}));
    // Nothing to delete is no failure.
    EXPECT_TRUE(qdlists::loescheEingabeZeilen(7, &fehler));
}

TEST_F(EingabeTest, AFileWithOnlyTextLabelsHasNoNamedColumns)
{
    zeile(3, 0, QStringLiteral("Nur Text"));
    // The single row sits at position 0 and is thus a label: no column names, but still one row.
    EXPECT_TRUE(qdlists::eingabeSpaltenNamen(3).isEmpty());
    EXPECT_EQ(captions(3), QStringList({"Nur Text"}));
}

TEST_F(EingabeTest, ADeleteThatFailsStopsTheLoopAndReportsIt)
{
    dreiDateien();
    {
        // The rows of file 7 cannot be deleted any more.
        TdbEingabe offen(eEingabeFeld, eTreiberSQLite);
        // A separate plain SQLite connection plants the trigger. Its WHEN clause blocks rows with
        // Ref 7 only, so file 8 can still be deleted below.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.file("userdaten.db")).constData(), &db),
                  SQLITE_OK);
        char *err = nullptr;
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER sperre BEFORE DELETE ON QDINPUTS WHEN OLD.Ref = 7 "
                               "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;",
                               nullptr, nullptr, &err),
                  SQLITE_OK)
            << (err ? err : "");
        sqlite3_close(db);
    }
    sqliteDriverListe().SchliesseConnections(false);
    QString fehler;
    EXPECT_FALSE(qdlists::loescheEingabeZeilen(7, &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("nicht gelöscht"))) << fehler.toStdString();
    // The first refused row ends the loop, so all three rows of file 7 are still there.
    EXPECT_EQ(captions(7).size(), 3);
    EXPECT_TRUE(qdlists::loescheEingabeZeilen(8, &fehler));
    EXPECT_TRUE(captions(8).isEmpty());
}

TEST_F(EingabeTest, OldEngineFileIsConvertedOnceOnFirstOpen)
{
    zeile(12, 0, QStringLiteral("Kopf"), eTreiberIsam);
    const int32_t a = zeile(12, 1, QStringLiteral("Feld"), eTreiberIsam);
    EXPECT_GT(a, 0);
    {
        TdbEingabe isam(eEingabeFeld, eTreiberIsam);
        ASSERT_TRUE(isam.FindeProjectPos(12, 1));
        EXPECT_EQ(isam.getRec().autore, a);
        // The ISAM key string is five characters long, whereas the SQLite table gives the plain
        // decimal record number.
        EXPECT_EQ(isam.getHauptKeyStr().size(), 5);
    }
    ASSERT_TRUE(inOrdner("QDINPUTS.DAT"));
    {
        // Opening the table with the SQLite driver triggers the conversion. The record number is
        // kept, and the old data file is gone afterwards.
        TdbEingabe t(eEingabeFeld, eTreiberSQLite);
        EXPECT_EQ(t.wurdeKonvertiert(), 1);
        ASSERT_TRUE(t.FindeProjectPos(12, 1));
        EXPECT_EQ(t.getRec().Caption.str(), QStringLiteral("Feld"));
        EXPECT_EQ(t.getRec().autore, a);
    }
    EXPECT_FALSE(inOrdner("QDINPUTS.DAT"));
    EXPECT_EQ(captions(12), QStringList({"Kopf", "Feld"}));
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    // With the old file gone, a second opening finds nothing to convert and reports 0.
    EXPECT_EQ(t.wurdeKonvertiert(), 0);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

} // namespace

} // namespace eingabe_test
