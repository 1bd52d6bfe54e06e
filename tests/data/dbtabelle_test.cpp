// The table template: a table declared by its description alone opens on both engines in its
// folder, numbers, finds and changes its rows, and names the table when a write fails.
#include "base/IFDKey.h"
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "data/tablelayer.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <utility>

namespace dbtabelle_test {

using namespace qdtest;

// The two values match the table count 2 given to ToDatTabellen below, so a further kind needs a
// higher count too.
enum enumProbe : uint8_t { eProbeDaten = 0, eProbeEinst = 1 };

#pragma pack(push, 1)
// Packed, so that sizeof is the exact record length and the offsets are fixed: dele at 0, autore
// at 4, Name at 8.
struct TProbe
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring20 Name;
    uint8_t dummy[11] = {};
};
#pragma pack(pop)

// Copies the bytes into a proper object, because a row buffer need not be aligned for TProbe and a
// cast pointer could not be read portably.
TProbe alsProbe(const uint8_t *rec)
{
    TProbe r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}

// Two tables, one in the data folder and one in the settings folder.
class ToDatProbe : public ToDatTabellen<enumProbe, 2>
{
public:
    static QString GetDatName(uint8_t was)
    {
        return was == eProbeDaten ? QStringLiteral("QDPROBE") : QStringLiteral("QDPROBE2");
    }

protected:
    // Describes one table as data and callbacks. The callbacks capture nothing, so they stay valid
    // after this function has returned.
    TTabelle tabelle(enumProbe was, enumTreiberTyp) const override
    {
        TTabelle t;
        t.name = GetDatName(was);
        t.groesse = int(sizeof(TProbe));
        // The order of the add calls sets the key numbers: autore is key 1 and Name is key 2.
        // keyFunc, FindeName and namen rely on these numbers, and the name key is cut or padded to
        // the 20 bytes declared here.
        t.keys.add(5, false, QStringLiteral("autore AUTOKEY"));
        t.keys.add(20, true, QStringLiteral("Name"));
        t.keyFunc = [](const uint8_t *rec, int k) {
            const TProbe r = alsProbe(rec);
            return k == 1 ? IFDLongToKey(r.autore) : oStrings().PadCut(r.Name.bytes(), 20, true);
        };
        t.felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("Name:string:KEY"),
                    QStringLiteral("Rec:BLOB:")};
        t.zuordnen = [](uint8_t *buf, TSqliteFelder &f, bool in, TSqLiteDriver *) {
            if (in) {
                const int32_t a = f.getWert(QStringLiteral("autore")).toInt();
                // Only the number is taken back from the columns. It is copied as bytes because
                // its place in the buffer need not be aligned.
                std::memcpy(buf + offsetof(TProbe, autore), &a, 4);
                return;
            }
            const TProbe r = alsProbe(buf);
            // A number of 0 means not yet numbered and goes out as a null string, while 17 goes
            // out as "17".
            f.SetWert(QStringLiteral("autore"), r.autore ? QString::number(r.autore) : QString());
            f.SetWert(QStringLiteral("Name"), r.Name.str());
        };
        t.gruppe = eTreiberTabUserDaten;
        t.ordner = was == eProbeDaten ? enumTabOrdner::Daten : enumTabOrdner::Einstellungen;
        t.autoKeyOffset = int(offsetof(TProbe, autore));
        return t;
    }
};

// TdbProbe takes this pointer itself as a template argument, so it sees each change of its value.
// While it is null, no probe table opens.
ToDatProbe *oDatProbe = nullptr;

class TdbProbe
    : public TdbTabelleSatz<ToDatProbe, oDatProbe, enumProbe, TProbe, int(offsetof(TProbe, autore))>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    // ISAM finds the current row again by key 1.
    QString getHauptKeyStr() override
    {
        return oStrings().link2KeyStr(iRec.autore, TreiberTyp == eTreiberIsam);
    }
    // For ISAM the name passes through PadCut with the same arguments as in keyFunc. A sought key
    // built differently from the stored one would not be found.
    bool FindeName(const QString &n)
    {
        return Finde(oStrings().PadCut(n, 20, TreiberTyp == eTreiberIsam), 2, true, eDBLimitAll,
                     QString());
    }
    // Lists the names in the order of the row numbers, since it walks key 1.
    QStringList namen()
    {
        QStringList r;
        for (bool ok = Erste(1, eDBLimitAll); ok; ok = Naechste(false, true))
            r << iRec.Name.str();
        return r;
    }
};

class TabelleTest : public TableLayerTest, public ::testing::WithParamInterface<enumTreiberTyp>
{
protected:
    // The settings folder is redirected before the databases open, and the descriptor comes last,
    // so the tables opened in the tests find both in place.
    void SetUp() override
    {
        TableLayerTest::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("einst"));
        oSetups->getDirs()->DirEinstellungen = dir.file(QStringLiteral("einst/"));
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        oDatProbe = new ToDatProbe;
    }

    // The tables are local to the test bodies and already gone, so nothing uses the descriptor
    // when it is deleted. Setting the pointer to null keeps it from dangling into the next test.
    void TearDown() override
    {
        delete oDatProbe;
        oDatProbe = nullptr;
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        TableLayerTest::TearDown();
    }

    // Clear drops what the last row left in the work copy, so that Add stores a new row with a
    // number of its own.
    static bool neu(TdbProbe &t, const QString &name)
    {
        t.Clear();
        t.neuRec.Name.setStr(name);
        return t.Add();
    }
};

TEST_P(TabelleTest, RowsAreNumberedFoundAndChangedInTheTableOfTheirKind)
{
    const enumTreiberTyp typ = GetParam();
    TdbProbe a(eProbeDaten, typ);
    TdbProbe b(eProbeEinst, typ);
    ASSERT_TRUE(a.getDB());
    ASSERT_TRUE(b.getDB());
    EXPECT_TRUE(a.mitopendb);

    ASSERT_TRUE(neu(a, QStringLiteral("Erster")));
    const int32_t n1 = a.neuRec.autore;
    ASSERT_TRUE(neu(a, QStringLiteral("Zweiter")));
    // the auto number reaches the work copy and the read copy
    EXPECT_GT(n1, 0);
    EXPECT_GT(a.neuRec.autore, n1);
    EXPECT_EQ(a.iRec.autore, a.neuRec.autore);
    ASSERT_TRUE(neu(b, QStringLiteral("Anderer")));

    ASSERT_TRUE(a.FindeName(QStringLiteral("Erster")));
    EXPECT_EQ(a.iRec.autore, n1);
    // FindeName has filled the work copy as well, so changing the name alone keeps the number, and
    // Change writes back to row n1.
    a.neuRec.Name.setStr(QStringLiteral("Geaendert"));
    ASSERT_TRUE(a.Change()) << a.letzterFehler.toStdString();
    EXPECT_EQ(a.iRec.Name.str(), QStringLiteral("Geaendert"));
    // The old name must be gone from key 2 too, not only from the record.
    EXPECT_FALSE(a.FindeName(QStringLiteral("Erster")));
    ASSERT_TRUE(a.FindeName(QStringLiteral("Geaendert")));
    EXPECT_EQ(a.iRec.autore, n1);

    EXPECT_EQ(a.namen(), QStringList({QStringLiteral("Geaendert"), QStringLiteral("Zweiter")}));
    EXPECT_EQ(b.namen(), QStringList({QStringLiteral("Anderer")}));
    if (typ == eTreiberIsam) {
        EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("QDPROBE.DAT"))));
        EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("einst/QDPROBE2.DAT"))));
    }
    // a driver pair of the other engine is not handed out
    const enumTreiberTyp anderer = typ == eTreiberIsam ? eTreiberSQLite : eTreiberIsam;
    EXPECT_EQ(oDatProbe->GetDB(eProbeDaten, anderer, a.TreiberLocal.get()), nullptr);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_P(TabelleTest, AFailedWriteNamesTheTableAndLeavesTheReadCopy)
{
    const enumTreiberTyp typ = GetParam();
    {
        // The inner block destroys this table before the descriptor is taken away further down.
        TdbProbe a(eProbeDaten, typ);
        ASSERT_TRUE(neu(a, QStringLiteral("Bleibt")));
        const TProbe gelesen = a.iRec;
        ASSERT_TRUE(a.FindeName(QStringLiteral("Bleibt")));
        ASSERT_TRUE(a.Loesche());
        // the row is gone: ISAM does not find it again, SQLite writes nothing over it
        a.neuRec.Name.setStr(QStringLiteral("Neu"));
        EXPECT_FALSE(a.Change());
        EXPECT_EQ(
            a.letzterFehler,
            typ == eTreiberIsam
                ? QStringLiteral("Der Datensatz in QDPROBE wurde nicht wiedergefunden.")
                : QStringLiteral("Der Datensatz konnte nicht in QDPROBE gespeichert werden."));
        // The read copy still says "Bleibt": a failed Change must not carry "Neu" over from the
        // work copy.
        EXPECT_EQ(a.iRec.Name.str(), gelesen.Name.str());
        EXPECT_TRUE(a.namen().isEmpty());
    }
    // without the descriptor no table is open
    ToDatProbe *desc = std::exchange(oDatProbe, nullptr);
    {
        // The message can still name the table, because GetDatName is static and needs no
        // descriptor object.
        TdbProbe ohne(eProbeDaten, typ);
        EXPECT_FALSE(ohne.getDB());
        EXPECT_FALSE(neu(ohne, QStringLiteral("Nirgends")));
        EXPECT_EQ(ohne.letzterFehler, QStringLiteral("Die Tabelle QDPROBE ist nicht geöffnet."));
    }
    // Hands the descriptor back so that TearDown deletes it. The checks in between are EXPECTs,
    // which do not return early and skip this line.
    oDatProbe = desc;
}

#pragma pack(push, 1)
// Packed, so the numbers lie at odd offsets: art at 0, datum at 1, breite at 5, name at 13.
struct TGepackt
{
    char art = 0;
    int32_t datum = 0;
    double breite = 0;
    qvstring10 name;
    char code = 0;
};
#pragma pack(pop)

// The column and key readers copy a field's bytes: a field of a packed record, the record at
// an odd address of a row buffer, reads and writes without touching its neighbours (the
// sanitizer build reports any load of a misaligned number).
TEST(GepackteFelder, AreReadAndWrittenByTheirBytesAtAnyAddress)
{
    TGepackt r;
    r.art = 'q';
    r.datum = 20240229;
    r.breite = 88.9;
    r.name.setStr(QStringLiteral("DL1ABC"));
    r.code = 'f';
    // The shift moves datum to byte 1, 2 or 4 of the buffer and breite to byte 5, 6 or 8. The 4
    // spare bytes leave room for the largest shift of 3.
    for (const size_t versatz : {size_t(0), size_t(1), size_t(3)}) {
        uint8_t puffer[sizeof(TGepackt) + 4];
        // The filler makes reading too far visible: code is the last byte of the record and 0x5a
        // is 'Z', so a reader running on by one byte would give "fZ" and not "f".
        std::memset(puffer, 0x5a, sizeof puffer);
        std::memcpy(puffer + versatz, &r, sizeof r);
        const uint8_t *rec = puffer + versatz;

        EXPECT_EQ(qddata::feldAus<&TGepackt::datum>(rec), 20240229);
        // Comparing doubles for equality is sound here, as the bytes are only copied and nothing
        // is calculated.
        EXPECT_EQ(qddata::feldAus<&TGepackt::breite>(rec), 88.9);
        EXPECT_EQ(qddata::feldSpalte<&TGepackt::datum>(rec), QStringLiteral("20240229"));
        EXPECT_EQ(qddata::feldSpalte<&TGepackt::name>(rec), QStringLiteral("DL1ABC"));
        EXPECT_EQ(qddata::feldSpalte<&TGepackt::code>(rec), QStringLiteral("f"));
        EXPECT_EQ(qddata::keyFeld<&TGepackt::datum>(rec), qddata::keyZahl(20240229));
        EXPECT_EQ(qddata::keyFeld<&TGepackt::code>(rec), QByteArray("f"));
    }

    TGepackt w = r;
    // datum lies between art and breite, and breite ends where name begins, so a write that is too
    // wide or misplaced would damage one of the fields checked below.
    qddata::feldEin<&TGepackt::datum>(w, int32_t(19991231));
    qddata::feldEin<&TGepackt::breite>(w, 139.7);
    EXPECT_EQ(qddata::feldAus<&TGepackt::datum>(w), 19991231);
    EXPECT_EQ(qddata::feldAus<&TGepackt::breite>(w), 139.7);
    EXPECT_EQ(w.art, 'q');
    EXPECT_EQ(w.name.str(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(w.code, 'f');
}

// No name function is given, so the test names end in an index: 0 is ISAM and 1 is SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, TabelleTest, ::testing::Values(eTreiberIsam, eTreiberSQLite));

} // namespace dbtabelle_test
