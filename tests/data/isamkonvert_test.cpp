// The table layer on the program's own ISAM engine: tables written and read through the
// engine's files, and the conversion of such a table into SQLite.
#include "base/oStrings.h"
#include "data/dbbase.h"
#include "isam/IFDEngineStart.h"
#include "isam/IsamError.h"
#include "isam/IsamTabellen.h"
#include "isam/IsamStatus.h"
#include "tablelayer.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace isamkonvert_test {

using namespace qdtest;

namespace {

constexpr int kSize = kTestSatz;

// An old table of n records written by the engine; the engine numbers them 1...n.
void schreibeAlteTabelle(const QString &ordner, const QString &name, int n)
{
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, ordner, local, eTreiberKonvertNo, name), 0);
    t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
    TdbTest isam(eTreiberIsam, t.tr.get());
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(isam.add(i, true)) << i;
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
}

QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString &datei, const QByteArray &b)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}

// Overwrites bytes of a file from offset on.
void flicke(const QString &datei, int offset, const QByteArray &bytes)
{
    QByteArray b = lies(datei);
    ASSERT_LE(offset + bytes.size(), b.size());
    b.replace(offset, bytes.size(), bytes);
    schreibe(datei, b);
}

QByteArray zufall(int n, uint32_t seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = char(seed >> 16);
    }
    return b;
}

QByteArray int32Bytes(int32_t v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Every file of a table (name.*) in a folder with its bytes.
std::map<QString, QByteArray> tabellenDateien(const QString &ordner, const QString &name)
{
    std::map<QString, QByteArray> m;
    for (const QString &f : QDir(ordner).entryList({name + QStringLiteral(".*")}, QDir::Files))
        m[f] = lies(ordner + f);
    return m;
}

class IsamKonvertTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ASSERT_EQ(qddata::isamEngine(), nullptr);
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        ASSERT_NE(dynamic_cast<qdisam::IsamTabellenMotor *>(qddata::isamEngine()), nullptr);
    }

    void TearDown() override
    {
        QString offen;
        if (oDBFkt)
            oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        EXPECT_FALSE(qdisam::IFDIsamInitialized());
        if (qdisam::IFDIsamInitialized()) {
            // A table left open: free the engine's drivers and stop it for the next test.
            qddata::stopDBFkt();
            QByteArray n;
            qdisam::IFDExitIsam(n);
        }
        TableLayerTest::TearDown();
    }

    bool inOrdner(const QString &f) const { return QFileInfo::exists(dir.file(f)); }
};

TEST_F(IsamKonvertTest, StartRegistersTheEngineAndStopLetsItGo)
{
    EXPECT_TRUE(qdisam::IFDIsamInitialized());
    EXPECT_TRUE(ToDatBase::DBIstInitialisiert(eTreiberIsam));
    EXPECT_EQ(oDBFkt->fehlerDatei, "IFD.ERR");
    auto *motor = dynamic_cast<qdisam::IsamTabellenMotor *>(qddata::isamEngine());
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->fehlerStapel().GetErrorFileName(), "IFD.ERR");
    EXPECT_EQ(*qdisam::IFDDebugStack, &motor->fehlerStapel());

    // The engine asks the start's procedure: a defective index is repaired without a question.
    ASSERT_TRUE(qdisam::currentUserRequestProc());
    EXPECT_TRUE(qdisam::currentUserRequestProc()("VXTEST", qdisam::IUIndexDefect));
    EXPECT_TRUE(dialoge.isEmpty());

    // A table still open at the stop: the engine names it and stops the program; the engine
    // stays registered with its drivers.
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
    int stopps = 0;
    qdisam::IsamStopProc alt = qdisam::setIsamStopProc([&stopps] { ++stopps; });
    QString offen;
    oDBFkt->Schliesse_Datenbanken(offen);
    qdisam::setIsamStopProc(std::move(alt));
    EXPECT_EQ(stopps, 1);
    EXPECT_EQ(offen, "VXTEST");
    EXPECT_TRUE(qdisam::IFDIsamInitialized());
    EXPECT_EQ(qddata::isamEngine(), motor);
    EXPECT_EQ(motor->IFDGetDriverByName("VXTEST"), t.tr->IsamTreiber);
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
    oDBFkt->Schliesse_Datenbanken(offen);
    EXPECT_TRUE(offen.isEmpty());
    EXPECT_FALSE(qdisam::IFDIsamInitialized());
    EXPECT_EQ(qddata::isamEngine(), nullptr);
}

// The ISAM side of the dispatch on the engine's own files, and a pair with both parts.
TEST_F(IsamKonvertTest, DispatchOnIsamOnlyTableAndOnBoth)
{
    TestTabelle t;
    std::unique_ptr<TdbTreiber> keinLocal;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), keinLocal, eTreiberKonvertNo), 0);
    t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
    TdbTreiber &i = *t.tr;
    TdbTest isam(eTreiberIsam, &i);
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(isam.add(n, true)) << n;
    EXPECT_TRUE(inOrdner("VXTEST.DAT")); // created on the first write
    EXPECT_TRUE(inOrdner("VXTEST.IX"));
    EXPECT_TRUE(i.trCheckTreiberTyp(eTreiberIsam));
    EXPECT_FALSE(i.trCheckTreiberTyp(eTreiberSQLite));

    // Reading in key order, finding, counting.
    ASSERT_TRUE(isam.Erste(0, eDBLimit1));
    EXPECT_EQ(isam.rec, musterSatz(1, kSize));
    ASSERT_TRUE(isam.Naechste(true, true));
    EXPECT_EQ(isam.rec, musterSatz(2, kSize));
    ASSERT_TRUE(isam.Letzte(1, eDBLimit1));
    EXPECT_EQ(isam.rec, musterSatz(5, kSize));
    ASSERT_TRUE(isam.Vorige());
    EXPECT_EQ(isam.rec, musterSatz(4, kSize));
    EXPECT_FALSE(isam.Finde(oStrings().int2link(99, true), 1, true, eDBLimit1, {}));
    EXPECT_NE(qddata::isamEngine()->IFDStatus(), 0); // kept across the reload
    ASSERT_TRUE(isam.Finde(oStrings().int2link(3, true), 1, true, eDBLimit1, {}));
    EXPECT_EQ(isam.rec, musterSatz(3, kSize));
    EXPECT_EQ(isam.getCurrentKeyStr(1), oStrings().int2link(3, true));
    EXPECT_EQ(i.trUsedRecs(), 5);
    EXPECT_EQ(i.trZaehle(1, {}, "*"), 5);
    EXPECT_EQ(i.trUsedKeys(1), 5);
    EXPECT_EQ(i.trGetPRec(false), i.IsamRec);

    // Change and delete find the current record again by its main key.
    ASSERT_TRUE(isam.Finde(oStrings().int2link(2, true), 1, true, eDBLimit1, {}));
    i.IsamRec[20] = 'X';
    ASSERT_TRUE(i.trChange(eDBChangeFast, 0));
    const int ref2 = isam.getWorkRefNr();
    ASSERT_TRUE(isam.Erste(1, eDBLimit1));
    ASSERT_TRUE(isam.FindByRef(ref2));
    EXPECT_EQ(isam.rec[20], 'X');
    EXPECT_TRUE(isam.Loesche());
    EXPECT_EQ(isam.UsedRecs(), 4);
    EXPECT_FALSE(isam.Finde(oStrings().int2link(2, true), 1, true, eDBLimit1, {}));

    // Key walks of the B-tree layer, under and without the table lock.
    EXPECT_EQ(isam.ZaehleKeys(1, {}, {}), 4);
    EXPECT_EQ(isam.ZaehleKeys(1, oStrings().int2link(4, true), {}), 2);
    int ref = -1;
    QString key;
    ASSERT_TRUE(isam.ErsteKey(1, ref, key));
    EXPECT_EQ(key, oStrings().int2link(1, true));
    ASSERT_TRUE(isam.NaechsteKey(1, ref, key));
    EXPECT_EQ(key, oStrings().int2link(3, true));
    QString k = oStrings().int2link(3, true);
    int r3 = ref;
    ASSERT_TRUE(i.trNextKey(1, r3, k));
    EXPECT_EQ(k, oStrings().int2link(4, true));
    ASSERT_TRUE(i.trPrevKey(1, r3, k));
    EXPECT_EQ(k, oStrings().int2link(3, true));
    EXPECT_TRUE(i.trFindKeyAndRef(1, r3, k, 0));

    // Write-through and the read lock of a write batch.
    EXPECT_EQ(isam.getFlushPrim(), eDBFlushNein);
    EXPECT_TRUE(isam.setFlushPrim(nullptr, eDBFlushJa));
    EXPECT_EQ(isam.getFlushPrim(), eDBFlushJa);
    EXPECT_FALSE(isam.setFlushPrim(nullptr, eDBFlushJa));
    isam.StartCache(true);
    ASSERT_TRUE(isam.Erste(1, eDBLimit1));
    isam.EndCache(true);
    EXPECT_EQ(isam.sqlTrenner(), "");

    // Both parts in one pair: the ISAM part is driven as well, the SQLite part answers.
    ASSERT_EQ(t.desc.initTreiberSQLite(t.tr, eTreiberTabUserDaten, "VXTEST", dir.path() + "VXTEST",
                                       kSize, ToDatSetup::felder(), ToDatSetup::zuordnen, &t.keys,
                                       false, nullptr),
              0);
    EXPECT_FALSE(i.trErste(1, eDBLimit1, {}));
    EXPECT_EQ(i.trUsedRecs(), 0);
    ASSERT_TRUE(isam.add(6, true)); // one record on each side
    EXPECT_EQ(i.IsamTreiber->IFDUsedRecs(), 5);
    EXPECT_EQ(zeilen(dir.file("userdaten.db"), "VXTEST").size(), 1u);
    EXPECT_TRUE(i.trErste(1, eDBLimit1, {}));
    EXPECT_EQ(i.trUsedRecs(), 1);
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, t.tr);

    // The files stay the engine's: opened again they hold the same records.
    TestTabelle wieder;
    ASSERT_EQ(wieder.oeffne(eTreiberIsam, dir.path(), keinLocal, eTreiberKonvertNo), 0);
    TdbTest w(eTreiberIsam, wieder.tr.get());
    EXPECT_EQ(w.UsedRecs(), 5);
    ASSERT_TRUE(w.Erste(1, eDBLimit1));
    EXPECT_EQ(w.rec, musterSatz(1, kSize));
    ASSERT_TRUE(w.Letzte(1, eDBLimit1));
    QByteArray sechs(kSize, '\0'); // the ISAM side got the cleared record with its number
    sechs[4] = 6;
    EXPECT_EQ(w.rec, sechs);
    wieder.desc.closeTreiber(eTreiberIsam, wieder.tr, true, keinLocal);
}

TEST_F(IsamKonvertTest, SharedTableLivesUntilItsLastClose)
{
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
    qddata::IsamDriverInterface *d = t.tr->IsamTreiber;
    TestTabelle zweit;
    ASSERT_EQ(zweit.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 1);
    EXPECT_EQ(zweit.tr->IsamTreiber, d);
    EXPECT_EQ(zweit.tr->IsamRec, t.tr->IsamRec);
    EXPECT_EQ(qddata::isamEngine()->IFDGetDriverByName("vxtest"), d);
    zweit.desc.closeTreiber(eTreiberIsam, zweit.tr, false, local);
    EXPECT_EQ(qddata::isamEngine()->IFDGetDriverByName("VXTEST"), d);
    t.desc.closeTreiber(eTreiberIsam, t.tr, false, local);
    EXPECT_EQ(qddata::isamEngine()->IFDGetDriverByName("VXTEST"), nullptr);
    EXPECT_EQ(qddata::isamEngine()->IFDStatus(), qdisam::ErrNoDriverOfName);
}

// An old setup table written by the engine: 250 records with autore 1...250 assigned by the
// engine, copied into SQLite with identical records; the old files move to VXOLD.
TEST_F(IsamKonvertTest, TableWrittenByTheEngineConvertsOnce)
{
    constexpr int n = 250;
    const int size = int(sizeof(TSetupQd));
    {
        TdbSetup alt(eSetupQd, eTreiberIsam);
        ASSERT_TRUE(alt.mitopendb);
        ASSERT_NE(dynamic_cast<qdisam::IsamTabelle *>(alt.getDB()->IsamTreiber), nullptr);
        for (int i = 1; i <= n; ++i) {
            QByteArray r = musterSatz(i, size);
            std::memset(r.data() + 4, 0, 4);
            TSetupQd rec;
            std::memcpy(&rec, r.constData(), size_t(size));
            alt.setRec(rec);
            ASSERT_TRUE(alt.Add()) << i;
            ASSERT_EQ(alt.getRecQD().autore, i);
        }
        EXPECT_EQ(alt.UsedRecs(), n);
    }
    EXPECT_TRUE(inOrdner("VEMPSETP.DAT"));
    EXPECT_TRUE(inOrdner("VEMPSETP.IX"));
    QStringList alteDateien;
    for (const char *ext : {".DAT", ".IX", ".DIA"})
        if (inOrdner(QStringLiteral("VEMPSETP") + ext))
            alteDateien << QStringLiteral("VEMPSETP") + ext;

    {
        TdbSetup s(eSetupQd, eTreiberSQLite);
        ASSERT_TRUE(s.mitopendb);
        EXPECT_EQ(s.wurdeKonvertiert(), 1);
        const auto z = zeilen(einstellungenDb(), "VEMPSETP");
        ASSERT_EQ(z.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(z[i].autore, i + 1);
            ASSERT_EQ(z[i].rec, musterSatz(i + 1, size)) << i;
        }
        for (const QString &f : alteDateien) {
            EXPECT_FALSE(inOrdner(f)) << f.toStdString();
            EXPECT_TRUE(inOrdner(QStringLiteral("VXOLD/") + f)) << f.toStdString();
        }
        // The source was closed again: the engine has no driver of that name left.
        EXPECT_EQ(qddata::isamEngine()->IFDGetDriverByName("VEMPSETP"), nullptr);
    }

    // A second open converts nothing, also when the old files are put back.
    for (const QString &f : alteDateien)
        ASSERT_TRUE(QFile::copy(dir.file(QStringLiteral("VXOLD/") + f), dir.file(f)));
    {
        TdbSetup zweit(eSetupQd, eTreiberSQLite);
        EXPECT_EQ(zweit.wurdeKonvertiert(), 0);
        EXPECT_EQ(zeilen(einstellungenDb(), "VEMPSETP").size(), size_t(n));
        EXPECT_TRUE(inOrdner("VEMPSETP.DAT"));
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// Ways an old table can be damaged: name of the table and what is done to its files.
struct Schaden
{
    const char *name;
    std::function<void(const QString &stamm)> beschaedige; // stamm: folder and table name
    bool repariert; // the engine repairs it when it opens the table
};

class DamagedOldTable : public IsamKonvertTest, public ::testing::WithParamInterface<Schaden>
{
};

// The engine works on a copy of a damaged old table. What it can repair is converted and the
// old files move to VXOLD as they were; anything else is refused with a message naming the
// table, no row in the new table and the old files byte for byte where they were.
TEST_P(DamagedOldTable, IsConvertedFromACopyOrRefused)
{
    constexpr int n = 10;
    const QString name = QString::fromLatin1(GetParam().name);
    schreibeAlteTabelle(dir.path(), name, n);
    // A file the engine cannot read is offered again after the retries: the user declines.
    antwortJa = false;
    GetParam().beschaedige(dir.path() + name);
    const auto vorher = tabellenDateien(dir.path(), name);
    ASSERT_TRUE(vorher.count(name + ".IX"));

    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    EXPECT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertStd, name), 0);
    const auto z = zeilen(dir.file("userdaten.db"), name);
    const auto vxold = tabellenDateien(dir.file("VXOLD") + "/", name);
    if (GetParam().repariert) {
        ASSERT_EQ(z.size(), size_t(n));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(z[i].rec, musterSatz(i + 1, kSize)) << i;
        EXPECT_EQ(vxold, vorher);
        EXPECT_TRUE(tabellenDateien(dir.path(), name).empty());
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
    } else {
        EXPECT_TRUE(z.empty());
        EXPECT_EQ(tabellenDateien(dir.path(), name), vorher);
        EXPECT_TRUE(vxold.empty());
        ASSERT_FALSE(meldungen.isEmpty());
        EXPECT_TRUE(meldungen.last().contains(name)) << meldungen.last().toStdString();
    }
    EXPECT_EQ(qddata::isamEngine()->IFDGetDriverByName(name.toLatin1()), nullptr);
    t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
}

INSTANTIATE_TEST_SUITE_P(
    IsamKonvert, DamagedOldTable,
    ::testing::Values(
        // Garbage over the data header: its numbers do not fit the file, the open refuses it.
        Schaden{"VXKOPF", [](const QString &s) { flicke(s + ".DAT", 0, zufall(21, 7)); }, false},
        Schaden{"VXLAENGE", [](const QString &s) { flicke(s + ".DAT", 12, int32Bytes(kSize + 8)); },
                false},
        Schaden{"VXINDEX",
                [](const QString &s) {
                    schreibe(s + ".IX", zufall(int(QFileInfo(s + ".IX").size()), 11));
                },
                false},
        // Record 6 carries the key of record 5: the index leads back to records already read.
        Schaden{"VXKEYS",
                [](const QString &s) { flicke(s + ".DAT", 6 * kSize + 4, int32Bytes(5)); }, false},
        Schaden{"VXLEER", [](const QString &s) { schreibe(s + ".DAT", {}); }, false}),
    [](const ::testing::TestParamInfo<Schaden> &i) { return std::string(i.param.name); });

// An empty data file with the copy ".ALT" beside it: the engine restores the copy, on the
// conversion's own copy of the files; the old files stay as they were.
TEST_F(IsamKonvertTest, EmptyDataFileIsRestoredFromItsAltCopy)
{
    schreibeAlteTabelle(dir.path(), "VXALT", 3);
    ASSERT_TRUE(QFile::rename(dir.file("VXALT.DAT"), dir.file("VXALT.ALT")));
    schreibe(dir.file("VXALT.DAT"), {});
    const auto vorher = tabellenDateien(dir.path(), "VXALT");

    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertStd, "VXALT"), 0);
    const auto z = zeilen(dir.file("userdaten.db"), "VXALT");
    ASSERT_EQ(z.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(z[i].rec, musterSatz(i + 1, kSize)) << i;
    auto nachher = tabellenDateien(dir.file("VXOLD") + "/", "VXALT");
    nachher.merge(tabellenDateien(dir.path(), "VXALT"));
    EXPECT_EQ(nachher, vorher);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
    t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
}

// A lost index is rebuilt on the next open without a question, and the table's rebuild
// procedure sees the phases and the records read.
TEST_F(IsamKonvertTest, LostIndexIsRebuiltWithProgress)
{
    {
        TestTabelle t;
        std::unique_ptr<TdbTreiber> local;
        ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
        t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
        TdbTest isam(eTreiberIsam, t.tr.get());
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE(isam.add(n, true)) << n;
        t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
    }
    ASSERT_TRUE(QFile::remove(dir.file("VXTEST.IX")));

    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
    QStringList phasen;
    t.tr->IsamTreiber->IFDSetReXUserProc(
        [&phasen](const QByteArray &name, qddata::IsamRebuildPhase p, int32_t gelesen) {
            phasen << QString::fromLatin1(name) + QLatin1Char(':') + QString::number(int(p)) +
                          QLatin1Char(':') + QString::number(gelesen);
        });
    TdbTest isam(eTreiberIsam, t.tr.get());
    ASSERT_TRUE(isam.Erste(1, eDBLimit1));
    EXPECT_EQ(isam.rec, musterSatz(1, kSize));
    EXPECT_EQ(isam.UsedRecs(), 3);
    ASSERT_GE(phasen.size(), 3);
    EXPECT_EQ(phasen.first(), "VXTEST:0:0");
    EXPECT_TRUE(phasen.contains("VXTEST:1:3")) << phasen.join(' ').toStdString();
    EXPECT_EQ(phasen.last(), "VXTEST:2:0");
    EXPECT_TRUE(dialoge.isEmpty());
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
}

} // namespace

} // namespace isamkonvert_test
