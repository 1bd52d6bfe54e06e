// The statistics table: name, columns and indexes, the row record, keys and accessors.
#include "stats/statistik_fixture.h"

namespace stats_table_test {

using qdtest::sqlListe;
using qdtest::StatistikTest;

// Opening a TdbStatistik is enough to create the table; the schema is then read through SQLite
// itself and not through the class.
TEST_F(StatistikTest, TabelleVonProjektSiebenMitSpaltenUndIndexen)
{
    // The project's number becomes part of the table name, so projects are created until one has
    // number 7. The assertion after the loop stops the test if the numbering has skipped it.
    while (projekt->autore() < 7)
        projekt = neuesProjekt(QStringLiteral("Log%1").arg(projekt->autore() + 1),
                               qdqso::kDateiTypStandard, "OVADEX6");
    ASSERT_EQ(projekt->autore(), 7);
    {
        // The inner block ends the object's life before the schema is read, and the check for an
        // empty registry at the end relies on that too.
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
        EXPECT_TRUE(st.mitopendb);
        ASSERT_NE(st.getDB(), nullptr);
    }
    EXPECT_EQ(tabelle(), "VXST0007");
    // The number is padded to four digits: 7 gives VXST0007, while 1234 already fills them.
    EXPECT_EQ(ToDatStatistik::TabellenName(1234), "VXST1234");
    EXPECT_EQ(
        sqlListe(statistikDb(), "SELECT name FROM pragma_table_info('VXST0007')"),
        QStringList({"hrowID", "STyp", "SName", "Modecode", "Bandcode", "ModeS", "amcs", "DXCC",
                     "ModecodeModeS", "worked", "confirmed", "confirms", "EUWorked", "EUconfirm"}));
    EXPECT_EQ(sqlListe(statistikDb(), "SELECT type FROM pragma_table_info('VXST0007')"),
              QStringList({"INTEGER", "VARCHAR(1)", "VARCHAR", "VARCHAR(1)", "VARCHAR(1)",
                           "VARCHAR", "VARCHAR(1)", "VARCHAR", "VARCHAR", "INTEGER", "INTEGER",
                           "VARCHAR", "INTEGER", "INTEGER"}));
    const QString create =
        sqlListe(statistikDb(), "SELECT sql FROM sqlite_master WHERE name='VXST0007'").join("");
    for (const char *s : {"SName VARCHAR COLLATE NOCASE", "ModeS VARCHAR COLLATE NOCASE",
                          "DXCC VARCHAR COLLATE NOCASE", "ModecodeModeS VARCHAR COLLATE NOCASE",
                          "confirms VARCHAR COLLATE NOCASE"})
        EXPECT_TRUE(create.contains(QLatin1String(s))) << s;
    // Each key's columns as one index.
    QStringList indexe;
    // Each index becomes one string of its columns in index order, since the same columns in
    // another order serve another search.
    for (const QString &ix :
         sqlListe(statistikDb(), "SELECT name FROM pragma_index_list('VXST0007')"))
        indexe << sqlListe(statistikDb(), "SELECT name FROM pragma_index_info('" + ix + "')")
                      .join(',');
    // Case is ignored because the keys write both Modecode and ModeCode for the same column.
    // Further indexes would not fail the test.
    for (const char *k :
         {"STyp,SName,Modecode,Bandcode", "STyp,SName,Bandcode,ModeCode",
          "STyp,Modecode,Bandcode,SName", "STyp,DXCC,SName,amcs,ModecodeModeS,Bandcode",
          "STyp,DXCC,SName,amcs,Bandcode,Modecode", "STyp,DXCC,Modecode,Bandcode,SName"})
        EXPECT_TRUE(indexe.contains(QString::fromLatin1(k), Qt::CaseInsensitive)) << k;
    // The registry lets the table go with its last user.
    EXPECT_TRUE(oDatStatistik->DatStatistik.empty());
}

// Two rows cover both ways of storing a mode: the 'X' row by its mode code, the 'O' row by the
// mode's name with the single-mode mark.
TEST_F(StatistikTest, ZeilenSchreibenLesenUndFinden)
{
    TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
    st.Clear();
    st.setSTyp('X');
    // Twenty letters go in and the first 15 stay, up to O; the seven letters of confirms are cut
    // to five in the same way.
    st.setSName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    st.setModeCode('c');
    st.setBandCode('d');
    st.setConfirms(QStringLiteral("ABCDEFG"));
    st.setWorked(3);
    EXPECT_EQ(st.SName(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(st.Confirms(), "ABCDE");
    ASSERT_TRUE(st.Add(eDBAddFastChecked));
    st.Clear();
    st.setSTyp('O');
    st.setSName(QStringLiteral("P01"));
    st.setDXCC(QStringLiteral("DL"));
    st.setModeS(QStringLiteral("PSK31"));
    st.setBandCode('d');
    // With this mark ModecodeModeS receives the mode's name, PSK31; the first row, without it,
    // receives its mode code c.
    st.setMcs(kMcsEinzel);
    EXPECT_EQ(st.mcs(), '1');
    st.setWorked(1);
    ASSERT_TRUE(st.Add(eDBAddFastChecked));
    // The 'O' row comes first although it was added second, because the reader sorts by STyp.
    EXPECT_EQ(zeilen(), QStringList({"O|P01||d|PSK31|1|DL|PSK31|1|0||0|0",
                                     "X|ABCDEFGHIJKLMNO|c|d||0||c|3|0|ABCDE|0|0"}));

    // The added row's number is the one it is read back with.
    const int32_t nummer = st.iRecStatistik.autore;
    EXPECT_GT(nummer, 0);
    EXPECT_EQ(int32_t(st.neuRecStatistik.autore), nummer);
    // A successful search loads the row into iRecStatistik, so its number now differs from that of
    // the row added last.
    ASSERT_TRUE(st.FindeModeBandName(stDXCC, QString(), "c", "d", "ABCDEFGHIJKLMNO"));
    EXPECT_NE(int32_t(st.iRecStatistik.autore), nummer);
    EXPECT_GT(int32_t(st.iRecStatistik.autore), 0);
    EXPECT_EQ(st.worked(), 3);
    EXPECT_EQ(st.ModeCode(), 'c');
    EXPECT_EQ(st.mcs(), 0);
    EXPECT_FALSE(st.FindeModeBandName(stDXCC, QString(), "a", "d", "ABCDEFGHIJKLMNO"));
    // With kMcsEinzel the mode is searched by its name, PSK31, and not by a mode code.
    ASSERT_TRUE(st.FindeNameModeBandCS(stDOK, "DL", "P01", kMcsEinzel, "PSK31", "d"));
    EXPECT_EQ(int32_t(st.iRecStatistik.autore), nummer);
    EXPECT_EQ(st.ModeS(), "PSK31");
    // A row read and written back keeps its single-mode mark.
    st.setWorked(5);
    // Change writes the row loaded by the search before it; only worked goes from 1 to 5 and the
    // other columns keep their values.
    ASSERT_TRUE(st.Change(eDBChangeFast));
    EXPECT_EQ(zeilenVon('O'), QStringList({"O|P01||d|PSK31|1|DL|PSK31|5|0||0|0"}));
    // A blank flag searches amcs "0".
    EXPECT_TRUE(st.FindeNameModeBandCS(stDXCC, QString(), "ABCDEFGHIJKLMNO", ' ', "c", "d"));
    // Key 0 starts with the kind, so the first row is the 'O' row and not the one added first.
    EXPECT_TRUE(st.Erste(0, eDBLimitAll));
    EXPECT_EQ(st.STyp(), 'O');
}

// Keys are fixed-width: the kind takes 1 byte, DXCC 6 and SName 15, padded with blanks. Key 4 adds
// 1 byte for the mark, 12 for the mode and 1 for the band, 36 in all.
TEST(StatistikSatz, IsamSchluessel)
{
    TStatistik s;
    s.STyp = 'X';
    s.SName.setStr(QStringLiteral("DL"));
    s.DXCC.setStr(QStringLiteral("DL"));
    s.ModeCode = 'a';
    s.BandCode = 'd';
    s.autore = 3;
    // keyFunc reads the record as raw bytes through this pointer, so the later changes to s show
    // up without fetching it again.
    const auto *p = reinterpret_cast<const uint8_t *>(&s);
    const FuncBuildKey keyFunc = ToDatStatistik::tabelle(1).keyFunc;
    const QByteArray k4 = keyFunc(p, 4);
    EXPECT_EQ(k4.size(), 36);
    EXPECT_EQ(k4, QByteArray("XDL    DL              a           d"));
    EXPECT_EQ(keyFunc(p, 1), QByteArray("XDL             ad"));
    EXPECT_EQ(keyFunc(p, 2), QByteArray("XDL             da"));
    EXPECT_EQ(keyFunc(p, 3), QByteArray("XadDL             "));
    EXPECT_EQ(keyFunc(p, 5), QByteArray("XDL    DL              da"));
    EXPECT_EQ(keyFunc(p, 6), QByteArray("XDL    adDL             "));
    EXPECT_EQ(keyFunc(p, 7).size(), 5);
    // The mark sits at offset 22, after 1 + 6 + 15 bytes. It makes key 4 carry the name CW in its
    // 12-byte mode field, while key 5 keeps the mode code a.
    s.mcs = kMcsEinzel;
    s.ModeS.setStr(QStringLiteral("CW"));
    const QByteArray e4 = keyFunc(p, 4);
    EXPECT_EQ(e4.size(), 36);
    EXPECT_EQ(e4.mid(22, 1), QByteArray(1, kMcsEinzel));
    EXPECT_EQ(e4.mid(23, 12), QByteArray("CW          "));
    EXPECT_EQ(keyFunc(p, 5).mid(22), QByteArray(1, kMcsEinzel) + "da");
    // A key number past the last one gives an empty key.
    EXPECT_EQ(keyFunc(p, 8), QByteArray());
}

// An object opened as eStatistikAlt has no table behind it: setters have no effect, getters answer
// 0 or an empty string, and Add fails.
TEST_F(StatistikTest, ObjektOhneTabelle)
{
    TdbStatistik st(eStatistikAlt, projekt.get(), eDBFlushNein, eTreiberSQLite);
    st.setSName(QStringLiteral("DL"));
    st.setWorked(4);
    EXPECT_EQ(st.STyp(), 0);
    EXPECT_EQ(st.SName(), QString());
    EXPECT_EQ(st.worked(), 0);
    EXPECT_FALSE(st.Add(eDBAddFastChecked));
    // The file is tested first, so the table is read only if the database exists; a missing file
    // counts as no rows.
    EXPECT_FALSE(QFile::exists(statistikDb()) && !zeilen().isEmpty());
}

} // namespace stats_table_test
