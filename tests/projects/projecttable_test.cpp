// The project-family tables and the row table class over a real SQLite data folder and over
// the ISAM stand-in.
#include "projects/projectfixture.h"
#include "base/IFDKey.h"
#include "data/isamdouble.h"
#include "projects/dbProject.h"
#include "projects/dbProjectBase.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <memory>
#include <random>

namespace projecttable_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

// The object representation including any padding, so two records compare equal here when their
// memory matches byte for byte. It needs a trivially copyable type.
template <class T> QByteArray bytes(const T &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// The working copy of the object's kind as bytes.
uint8_t *neu(TdbProjectBase &p)
{
    // Several kinds share one record type, so the switch runs on the record type and not on the
    // kind itself. A kind outside the five record types gives a null pointer.
    switch (recArtVon(p.Typ)) {
    case RecArt::Project:
        return reinterpret_cast<uint8_t *>(&p.neuRecProject);
    case RecArt::Auswertung:
        return reinterpret_cast<uint8_t *>(&p.neuRecAuswertung);
    case RecArt::Label:
        return reinterpret_cast<uint8_t *>(&p.neuRecLabel);
    case RecArt::Notiz:
        return reinterpret_cast<uint8_t *>(&p.neuRecNotiz);
    case RecArt::Eingabe:
        return reinterpret_cast<uint8_t *>(&p.neuRecEingabe);
    default:
        return nullptr;
    }
}

// The counterpart of neu for the stored copy, the iRec members. The tests below expect it to equal
// the working copy after a successful Add, to stay as it was after a refused Change, and to supply
// the main key.
uint8_t *alt(TdbProjectBase &p)
{
    switch (recArtVon(p.Typ)) {
    case RecArt::Project:
        return reinterpret_cast<uint8_t *>(&p.iRecProject);
    case RecArt::Auswertung:
        return reinterpret_cast<uint8_t *>(&p.iRecAuswertung);
    case RecArt::Label:
        return reinterpret_cast<uint8_t *>(&p.iRecLabel);
    case RecArt::Notiz:
        return reinterpret_cast<uint8_t *>(&p.iRecNotiz);
    case RecArt::Eingabe:
        return reinterpret_cast<uint8_t *>(&p.iRecEingabe);
    default:
        return nullptr;
    }
}

QByteArray neuBytes(TdbProjectBase &p)
{
    // The length comes from the kind, so the image covers the whole record, including the part
    // behind the used length of a variable block.
    return QByteArray(reinterpret_cast<const char *>(neu(p)), RecGroesse(p.Typ));
}

QByteArray altBytes(TdbProjectBase &p)
{
    return QByteArray(reinterpret_cast<const char *>(alt(p)), RecGroesse(p.Typ));
}

void setzeInt(uint8_t *rec, size_t off, int32_t v)
{
    // Copied instead of assigned through an int32_t pointer, because offsets such as 214 are not a
    // multiple of four. The value lands in the machine's own byte order.
    std::memcpy(rec + off, &v, 4);
}

// The last row of a table in a database file: its RecSize (-1 without that column) and Rec.
struct LetzteZeile
{
    // Stays false when the statement cannot be prepared as well as when the table is empty;
    // callers have to check it before they look at the other two fields.
    bool da = false;
    qint64 recSize = -1;
    QByteArray rec;
};

// Reads through its own read-only connection, past the row object, so the result is what really
// stands in the database file. The highest hrowID counts as the last row.
LetzteZeile letzteZeile(const QString &datei, const QString &tabelle, bool mitRecSize)
{
    LetzteZeile z;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // A table name cannot be bound as a parameter and is therefore joined into the text. RecSize
    // is asked for on request only, since naming a column the table does not have would make the
    // prepare fail.
    const QByteArray sql = "SELECT Rec" + QByteArray(mitRecSize ? ", RecSize" : "") + " FROM " +
                           tabelle.toLatin1() + " ORDER BY hrowID DESC LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        z.da = true;
        // The blob pointer ends with the statement, so the bytes are copied into z before the
        // finalize below.
        z.rec = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)),
                           sqlite3_column_bytes(st, 0));
        if (mitRecSize)
            z.recSize = sqlite3_column_int64(st, 1);
    }
    // The statement goes before the connection: sqlite3_close refuses with SQLITE_BUSY while a
    // statement is still open. Both calls accept the null pointers left by a failed open or
    // prepare.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return z;
}

bool hatTabelle(const QString &datei, const QString &tabelle)
{
    // A database file that was not created counts as a missing table.
    if (!QFileInfo::exists(datei))
        return false;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    bool da = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1, &st,
                           nullptr) == SQLITE_OK) {
        const QByteArray n = tabelle.toLatin1();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the name, so the binding does not
        // depend on the lifetime of n.
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        da = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return da;
}

// Adds the paths of the four database files, so that a test can look into them behind the row
// class. dir.path() ends with its separator, which is why folder names are appended directly.
class ProjectTest : public ProjectTableTest
{
protected:
    QString logbuchDb() const { return dir.path() + "logbuch/userlogbuch.db"; }
    QString diplomDb() const { return dir.path() + "diplom/userdiplom2.db"; }
    QString userLabelDb() const { return dir.file("userLabel.db"); }
    QString labelDb() const { return dir.file("label.db"); }
};

// ---------------------------------------------------------------- descriptor

// The ISAM stand-in, noting the tables it opens and frees; InitEMS of fehlerBei fails.
class ProtokollIsam;

// The driver keeps a reference to its engine so that it can write into the engine's lists. InitEMS
// is only declared here because ProtokollIsam is still an incomplete type at this point; its body
// follows that class.
class ProtokollTreiber : public IsamDoubleDriver
{
public:
    ProtokollTreiber(IsamDouble &e, ProtokollIsam &p) : IsamDoubleDriver(e), prot(p) {}
    bool InitEMS(const qddata::IsamDriverParams &params) override;
    ProtokollIsam &prot;
};

// Owns its drivers in the drivers list and hands out plain pointers. A test compares geoeffnet and
// geschlossen with the expected table order and sets fehlerBei to make one table fail.
class ProtokollIsam : public IsamDouble
{
public:
    // Reports the engine as started from the beginning; a test clears the flag to see what Close
    // does without a running engine.
    ProtokollIsam() { initialisiert = true; }
    qddata::IsamDriverInterface *newDriver() override
    {
        drivers.push_back(std::make_unique<ProtokollTreiber>(*this, *this));
        return drivers.back().get();
    }
    void freeDriver(qddata::IsamDriverInterface *drv) override
    {
        // The name is noted before the base class takes the driver back, because afterwards the
        // driver may no longer be there to ask. Drivers with an empty name were not opened
        // successfully and are left out.
        for (auto &d : drivers)
            if (d.get() == drv && !d->p.IDDriverName.isEmpty())
                geschlossen << QString::fromLatin1(d->p.IDDriverName);
        IsamDouble::freeDriver(drv);
    }
    QStringList geoeffnet, geschlossen;
    // While this is empty, each table with a name opens normally.
    QByteArray fehlerBei;
};

bool ProtokollTreiber::InitEMS(const qddata::IsamDriverParams &params)
{
    // Noted before the check for failure, so a table that fails is still the last entry of
    // geoeffnet. That shows how far the opening got.
    prot.geoeffnet << QString::fromLatin1(params.IDDriverName);
    if (params.IDDriverName == prot.fehlerBei) {
        // The parameters are kept but the name is cleared; freeDriver takes the empty name as a
        // sign that this table was not open and does not list it as closed.
        p = params;
        p.IDDriverName.clear();
        return false;
    }
    return IsamDoubleDriver::InitEMS(params);
}

// 0x1FFD is 0x1FFF without bit 1: kinds 0 and 2 to 12. These twelve kinds lead to eleven tables,
// as the two project kinds share one.
constexpr enumsetProject kAlleTabellen = 0x1FFD; // every kind but the one without a table

TEST_F(ProjectTest, OpenAndCloseFollowTheirOrderAndOpenStopsAtTheFirstFailure)
{
    ProtokollIsam eng;
    // The family's version-5 logbook program puts the project table on ISAM as well.
    oSetups->getExtern()->Programme.OvadexPfadProg = dir.path() + "ovadex";
    dir.writeFile("ovadex/OVADEX5.EXE", "MZ");

    std::unique_ptr<TdbTreiber> local;
    // The 5 is the number of the scratch label table and turns up as QDLTMP0005 in the list below.
    ASSERT_TRUE(oDatProject->Open(kAlleTabellen, local, 5, eTreiberIsam));
    EXPECT_EQ(eng.geoeffnet,
              QStringList({"vx6pro", "VXDIPA", "QDLABELS", "QDLABELV", "QDLABELV2", "QDLABELB",
                           "QDLTMP0005", "QDLABELN", "QDLABENV", "VXDIPAN", "QDINPUT"}));
    EXPECT_TRUE(QFileInfo(dir.path() + "tmp").isDir());
    // A driver has an automatic number field where the table numbers its rows or keeps a number,
    // as for vx6pro and QDINPUT. Label rows are found by group, name and running number and have
    // none.
    EXPECT_NE(eng.driver("vx6pro")->autoFeld, nullptr);
    EXPECT_NE(eng.driver("QDINPUT")->autoFeld, nullptr);
    EXPECT_EQ(eng.driver("QDLABELS")->autoFeld, nullptr);
    EXPECT_TRUE(eng.driver("QDLABELS")->flush);
    EXPECT_TRUE(eng.driver("QDINPUT")->flush);
    EXPECT_FALSE(eng.driver("QDLABELB")->flush);
    EXPECT_FALSE(eng.driver("QDINPUT")->p.IDNet);
    EXPECT_TRUE(eng.driver("QDLABELV")->p.IDVarRec);
    // IDDatSLen is the fixed part of a record without its variable block: 3317 bytes for labels,
    // 14699 for projects and 1016 for notes. The same numbers return as the shortest stored rows
    // in the round trip below.
    EXPECT_EQ(eng.driver("QDLABELV")->p.IDDatSLen, 3317);
    EXPECT_EQ(eng.driver("vx6pro")->p.IDDatSLen, 14699);
    EXPECT_EQ(eng.driver("VXDIPAN")->p.IDDatSLen, 1016);
    EXPECT_FALSE(eng.driver("VXDIPA")->p.IDVarRec);
    EXPECT_EQ(eng.driver("VXDIPA")->definierteKeys, 6);
    EXPECT_EQ(QFile::decodeName(eng.driver("vx6pro")->p.IDFileName), dir.path() + "vx6pro");
    EXPECT_EQ(QFile::decodeName(eng.driver("VXDIPAN")->p.IDFileName),
              dir.path() + "diplom/VXDIPAN");

    // Engine not started: Close does nothing.
    eng.initialisiert = false;
    // With the engine flag off the drivers must stay untouched, so that the second Close, with the
    // flag on again, still finds all eleven tables to free.
    oDatProject->Close(kAlleTabellen, true, local, eTreiberIsam);
    EXPECT_TRUE(eng.geschlossen.isEmpty());
    eng.initialisiert = true;
    oDatProject->Close(kAlleTabellen, true, local, eTreiberIsam);
    // The closing order is neither the opening order nor its reverse: the scratch table and
    // QDLABELB come before the two template tables.
    EXPECT_EQ(eng.geschlossen,
              QStringList({"vx6pro", "VXDIPA", "QDLABELS", "QDLTMP0005", "QDLABELB", "QDLABELV",
                           "QDLABELV2", "QDLABELN", "QDLABENV", "VXDIPAN", "QDINPUT"}));
    EXPECT_FALSE(oDatProject->offen(eProjectLabel));
    EXPECT_FALSE(oDatProject->offen(eProjectProject));

    // A failing table leaves the later ones unopened and the earlier ones open.
    eng.geoeffnet.clear();
    eng.fehlerBei = "QDLABELB";
    EXPECT_FALSE(oDatProject->Open(kAlleTabellen, local, 5, eTreiberIsam));
    EXPECT_EQ(eng.geoeffnet,
              QStringList({"vx6pro", "VXDIPA", "QDLABELS", "QDLABELV", "QDLABELV2", "QDLABELB"}));
    EXPECT_FALSE(oDatProject->offen(eProjectLabelTemp));
    EXPECT_FALSE(oDatProject->offen(eProjectEingabe));
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_TRUE(oDatProject->offen(eProjectLabelVorlage2));
    EXPECT_NE(oDatProject->offen(eProjectLabelVorlage2)->IsamTreiber, nullptr);
    oDatProject->Close(kAlleTabellen, true, local, eTreiberIsam);

    // The set asks for the project table with either of its kinds.
    eng.geoeffnet.clear();
    eng.fehlerBei.clear();
    EXPECT_TRUE(oDatProject->Open(projectBit(eProjectProjectTemp), local, 0, eTreiberIsam));
    EXPECT_EQ(eng.geoeffnet, QStringList({"vx6pro"}));
    oDatProject->Close(projectBit(eProjectProjectTemp), true, local, eTreiberIsam);
    // Only the kind without a table: nothing to do, success.
    EXPECT_TRUE(oDatProject->Open(projectBit(eProjectProjectVx2), local, 0, eTreiberIsam));
    EXPECT_TRUE(oDatProject->Open(0, local, 0, eTreiberIsam));
    // Still the one vx6pro from the call before: neither of the last two sets opened anything.
    EXPECT_EQ(eng.geoeffnet.size(), 1);
}

TEST_F(ProjectTest, SqliteOpenStopsWhenTheEvaluationDatabaseCannotBeMade)
{
    // SQLite creates a missing database file but not a missing folder, so opening userdiplom2.db
    // below this path must fail.
    oSetups->getDirs()->DirDiplom = dir.path() + "fehlt/";
    std::unique_ptr<TdbTreiber> local;
    EXPECT_FALSE(oDatProject->Open(projectBit(eProjectLabel) | projectBit(eProjectAuswertung),
                                   local, 0, eTreiberSQLite));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("userdiplom2.db")) << meldungen[0].toStdString();
    // The set also names the label table, but the evaluation table comes first and its failure
    // ends the opening. Neither the caller's driver nor QDLABELS in userLabel.db may exist
    // afterwards.
    EXPECT_FALSE(local && local->SqLiteTreiber);
    EXPECT_FALSE(hatTabelle(userLabelDb(), "QDLABELS"));

    // A row object whose table cannot be opened has no driver and writes nothing.
    TdbProjectBase a(eProjectAuswertung, 0, eTreiberSQLite);
    EXPECT_FALSE(a.mitopendb);
    EXPECT_EQ(a.getDB(), nullptr);
    // The working copy belongs to the object and needs no table, so the name can still be set and
    // read.
    a.setName("Diplom");
    EXPECT_FALSE(a.Add());
    EXPECT_FALSE(a.Erste(1, eDBLimit1));
    EXPECT_EQ(a.Name(), "Diplom");
    // The second message comes from the constructor's attempt to open the table; Add and Erste
    // fail without a message of their own.
    EXPECT_EQ(meldungen.size(), 2);

    // Alone, the label table opens into the caller's driver.
    EXPECT_TRUE(oDatProject->Open(projectBit(eProjectLabel), local, 0, eTreiberSQLite));
    ASSERT_TRUE(local && local->SqLiteTreiber);
    EXPECT_EQ(local->SqLiteTreiber->getTabelleName(), "QDLABELS");
    EXPECT_EQ(oDatProject->GetDB(eProjectLabel, eTreiberSQLite, local.get(), false), local.get());
    oDatProject->Close(projectBit(eProjectLabel), false, local, eTreiberSQLite);
    // Close drops the SQLite part but leaves the TdbTreiber object with the caller. GetDB
    // therefore has to test for an open table inside it and not just for a non-null pointer.
    EXPECT_EQ(local->SqLiteTreiber, nullptr);
    EXPECT_EQ(oDatProject->GetDB(eProjectLabel, eTreiberSQLite, local.get(), false), nullptr);
}

TEST_F(ProjectTest, TableNamesAndDrivers)
{
    struct Fall
    {
        enumProject typ;
        const char *name;
    };
    const Fall faelle[] = {
        {eProjectProjectVx2, ""},
        {eProjectAuswertung, "VXDIPA"},
        {eProjectLabel, "QDLABELS"},
        {eProjectLabelVorlage, "QDLABELV"},
        {eProjectLabelVorlage2, "QDLABELV2"},
        {eProjectLabelBsp, "QDLABELB"},
        {eProjectLabelTemp, "QDLTMP"},
        {eProjectLabelNotiz, "QDLABELN"},
        {eProjectVorlageNotiz, "QDLABENV"},
        {eProjectAuswertungNotiz, "VXDIPAN"},
        {eProjectEingabe, "QDINPUT"},
        {enumProject(13), ""},
    };
    // For scratch labels the name is just the common beginning QDLTMP; the four digits are added
    // when a numbered table is opened. The last case, 13, lies behind the highest kind and gives
    // an empty name.
    for (const Fall &f : faelle)
        EXPECT_EQ(ToDatProject::GetDatName(f.typ), QString::fromLatin1(f.name)) << int(f.typ);

    // A reference to the live setting: assigning to it in the loop changes what the next
    // GetDatName sees.
    QString &daten = oSetups->getExtern()->Programme.OvadexPfadDaten;
    const struct
    {
        const char *daten, *name;
    } projectFaelle[] = {{"c:\\ovadex 5\\daten", "vx5pro"},
                         {"c:\\ovadex6\\", "vx6pro"},
                         {"c:\\daten56\\", "vx5pro"},
                         {"", "VX4PRO"}};
    // The table name follows the data path. A path with both digits, such as daten56, gives
    // vx5pro, so the 5 decides before the 6, and an empty path gives VX4PRO.
    for (const auto &f : projectFaelle) {
        daten = QString::fromLatin1(f.daten);
        EXPECT_EQ(ToDatProject::GetDatName(eProjectProject), QString::fromLatin1(f.name))
            << f.daten;
        EXPECT_EQ(ToDatProject::GetDatName(eProjectProjectTemp), QString::fromLatin1(f.name));
    }

    std::unique_ptr<TdbTreiber> local;
    EXPECT_EQ(oDatProject->GetDB(eProjectLabel, eTreiberSQLite, nullptr, false), nullptr);
    // A TdbTreiber without an opened table inside counts the same as no driver at all.
    TdbTreiber leer;
    EXPECT_EQ(oDatProject->GetDB(eProjectLabel, eTreiberSQLite, &leer, false), nullptr);

    TdbProjectBase vx2(eProjectProjectVx2, 0, eTreiberSQLite);
    // Having no table is not an error for this kind: the object reports a successful opening
    // without a driver, and writing returns false without a message.
    EXPECT_TRUE(vx2.mitopendb);
    EXPECT_EQ(vx2.getDB(), nullptr);
    EXPECT_EQ(oDatProject->GetDB(eProjectProjectVx2, eTreiberSQLite, vx2.TreiberLocal.get(), false),
              nullptr);
    EXPECT_FALSE(vx2.Add());
    EXPECT_FALSE(vx2.Change(eDBChangeStd));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(ProjectTest, ScratchLabelTablesAreSeparatePerNumber)
{
    TdbProjectBase a(eProjectLabelTemp, 12, eTreiberSQLite);
    ASSERT_NE(a.getDB(), nullptr);
    // The number is filled up to four digits: 12 becomes 0012 and, further down, 3 becomes 0003.
    EXPECT_EQ(a.getDB()->SqLiteTreiber->getTabelleName(), "QDLTMP0012");
    EXPECT_TRUE(QFileInfo(dir.path() + "tmp").isDir());
    a.Clear();
    a.neuRecLabel.Gruppe.setStr("Temp");
    a.setName("Eins");
    ASSERT_TRUE(a.Add());

    TdbProjectBase b(eProjectLabelTemp, 3, eTreiberSQLite);
    EXPECT_EQ(b.getDB()->SqLiteTreiber->getTabelleName(), "QDLTMP0003");
    // Number 3 must come up empty although number 12 already holds a row. A second object with
    // number 12 then sees that row, so the memory table is shared by number and not private to one
    // object.
    EXPECT_FALSE(b.Erste(1, eDBLimit1));
    TdbProjectBase c(eProjectLabelTemp, 12, eTreiberSQLite);
    ASSERT_TRUE(c.Erste(1, eDBLimit1));
    EXPECT_EQ(c.Name(), "Eins");
    // Scratch tables live in memory, not in a file of the temporary folder.
    EXPECT_TRUE(QDir(dir.path() + "tmp").entryList(QDir::Files).isEmpty());
}

TEST_F(ProjectTest, TheCorrectionPassRunsOnceForTemplatesAndLabels)
{
    std::vector<std::pair<int, int>> laeufe;
    // The callback opens the template table from within the pass, the very action that starts a
    // pass. The inKorrektur flag has to be set by then, otherwise the inner object would start
    // another pass and so on without end.
    setKorrekturLauf([&](enumProject t, uint8_t durchgang, enumTreiberTyp typ) {
        EXPECT_EQ(typ, eTreiberSQLite);
        laeufe.emplace_back(int(t), int(durchgang));
        // The pass's own row object opens the template table again.
        TdbProjectBase innen(eProjectLabelVorlage, 0, typ);
        EXPECT_TRUE(oDatProject->inKorrektur);
    });
    {
        TdbProjectBase v(eProjectLabelVorlage, 0, eTreiberSQLite);
        EXPECT_TRUE(v.mitopendb);
    }
    // One entry in spite of the inner object, with the pass number 1 that goes with opening a
    // table. The flag must be down again afterwards, or later passes would be held back.
    EXPECT_EQ(laeufe, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_FALSE(oDatProject->inKorrektur);

    laeufe.clear();
    std::unique_ptr<TdbTreiber> local;
    const enumsetProject beide = projectBit(eProjectLabel) | projectBit(eProjectLabelVorlage);
    oDatProject->Korrektur(eDBKorrekturClose, beide, eTreiberSQLite, local);
    oDatProject->Korrektur(eDBKorrekturUpdate, projectBit(eProjectLabel), eTreiberSQLite, local);
    oDatProject->Korrektur(eDBKorrekturStartImmer, projectBit(eProjectLabel), eTreiberSQLite,
                           local);
    oDatProject->Korrektur(eDBKorrekturStartPrim, beide, eTreiberSQLite, local);
    // Four calls leave two entries, both for kind 3 with pass number 2. Even the calls that name
    // two kinds add no entry for the template kind 4.
    EXPECT_EQ(laeufe, (std::vector<std::pair<int, int>>{{3, 2}, {3, 2}}));
    EXPECT_FALSE(oDatProject->inKorrektur);
}

TEST_F(ProjectTest, KeyTextsOfTheIsamForm)
{
    // Starts from zero bytes, so the key texts depend on nothing but the fields set below.
    TAuswertung a{};
    a.Name.setStr("Diplom");
    uint8_t *r = reinterpret_cast<uint8_t *>(&a);
    // The fields are written by offset to pin the record layout as well: 4 holds the row's own
    // number, 214 the number read by key 6, 218 and 219 the single characters that lead keys 3 and
    // 4, 10362 the result used in key 5.
    r[218] = 'M';
    r[219] = 'K';
    r[10362] = 7;
    setzeInt(r, 214, 42);
    setzeInt(r, 4, 9);
    const QByteArray name30 = QByteArray("Diplom").leftJustified(30, ' ');
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 1), IFDLongToKey(9));
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 2), name30);
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 3), "M" + name30);
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 4), "K" + name30);
    // The result 7 becomes 093, which is 100 - 7 in three digits. In ascending key order a higher
    // result then comes first.
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 5), "093");
    EXPECT_EQ(ToDatProject::keyFunc(eProjectAuswertung, r, 6), IFDLongToKey(42));
    // The table defines six keys; a number behind them gives an empty text.
    EXPECT_TRUE(ToDatProject::keyFunc(eProjectAuswertung, r, 7).isEmpty());

    TRecProject p{};
    p.Name.setStr(QString(25, 'N'));
    p.Bemerkung.setStr("kurz");
    // The first byte is the length of the text behind it, here the 12 characters of LB600000.DAT.
    // Key 3 takes the first eight of them, which leaves out the extension.
    p.LL[0] = 12;
    std::memcpy(p.LL + 1, "LB600000.DAT", 12);
    const auto *pr = reinterpret_cast<const uint8_t *>(&p);
    // A name of 25 characters is cut to the 20 that the key holds, while the shorter remark two
    // lines below is filled up with blanks to the same width.
    EXPECT_EQ(ToDatProject::keyFunc(eProjectProjectTemp, pr, 2), QByteArray(20, 'N'));
    EXPECT_EQ(ToDatProject::keyFunc(eProjectProject, pr, 3), "LB600000");
    EXPECT_EQ(ToDatProject::keyFunc(eProjectProject, pr, 4), QByteArray("kurz").leftJustified(20));

    TEingabe e{};
    e.Name.setStr("Eigene");
    EXPECT_EQ(ToDatProject::keyFunc(eProjectEingabe, reinterpret_cast<const uint8_t *>(&e), 2),
              QByteArray("Eigene").leftJustified(30));

    TRecLabel l{};
    l.Gruppe.setStr("Standard");
    l.Name.setStr("QSL");
    l.lfdNummer = 3;
    const QByteArray k =
        ToDatProject::keyFunc(eProjectLabelBsp, reinterpret_cast<uint8_t *>(&l), 1);
    // Fixed widths make the parts line up: 10 characters of group, 20 of name and 5 for the
    // number, 35 in all. Without the blanks the end of a group could run into the name.
    EXPECT_EQ(k, QByteArray("Standard  QSL                 ") + IFDLongToKey(3));
    EXPECT_EQ(k.size(), 35);
}

// ---------------------------------------------------------------- row table class

TEST_F(ProjectTest, IsamMainKeyFollowsTheStoredRowUntilChange)
{
    ProtokollIsam eng;
    // Kept outside the block, because the key of the row under its first name is needed again
    // after the object is gone.
    QString key;
    {
        TdbProjectBase l(eProjectLabel, 0, eTreiberIsam);
        ASSERT_TRUE(l.mitopendb);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr("Standard");
        l.setName("QSL");
        l.neuRecLabel.lfdNummer = 3;
        ASSERT_TRUE(l.Add());
        key = l.getHauptKeyStr();
        EXPECT_EQ(key.size(), 35);
        // The key string and the key computed from the stored copy must give the same bytes;
        // otherwise a saved string could not find its row again.
        EXPECT_EQ(TdbTreiber::isamKey(key, 255), ToDatProject::keyFunc(eProjectLabel, alt(l), 1));

        l.setName(QString(25, 'x'));
        EXPECT_EQ(l.Name(), QString(20, 'x'));
        // The key is built from the stored copy, so renaming the working copy leaves it as it was.
        // Change needs this old key to find the row that it has to replace.
        EXPECT_EQ(l.getHauptKeyStr(), key);
        ASSERT_TRUE(l.Change(eDBChangeStd));
        EXPECT_EQ(l.getHauptKeyStr().mid(10, 20), QString(20, 'x'));

        // A row whose stored key is gone is not written.
        l.iRecLabel.lfdNummer = 99;
        const QByteArray vorher = altBytes(l);
        l.setName("Anders");
        EXPECT_FALSE(l.Change(eDBChangeStd));
        EXPECT_EQ(altBytes(l), vorher);
    }
    // The object opened the table itself and closed it again.
    EXPECT_EQ(eng.geschlossen, QStringList{"QDLABELS"});
    TdbProjectBase l(eProjectLabel, 0, eTreiberIsam);
    // The saved key still carries the name QSL, but the row was renamed by the Change above, so
    // nothing is found.
    EXPECT_FALSE(l.FindWithHauptKeyStr(key));
    l.neuRecLabel.Gruppe.setStr("Standard");
    l.setName(QString(20, 'x'));
    l.neuRecLabel.lfdNummer = 3;
    // getHauptKeyStr reads the stored copy, so the fields typed into the working copy have to be
    // copied over before the key of the renamed row can be formed.
    l.iRecLabel = l.neuRecLabel;
    ASSERT_TRUE(l.FindWithHauptKeyStr(l.getHauptKeyStr()));
    EXPECT_EQ(l.Name(), QString(20, 'x'));
    EXPECT_EQ(l.neuRecLabel.Gruppe.str(), "Standard");

    // On ISAM the table numbers a new project row.
    TdbProjectBase p(eProjectAuswertung, 0, eTreiberIsam);
    p.Clear();
    ASSERT_TRUE(p.Add());
    EXPECT_EQ(p.autore(), 1);
    EXPECT_EQ(p.iRecAuswertung.autore, 1);
}

TEST_F(ProjectTest, SqliteMainKeyOfALabelRow)
{
    TdbProjectBase l(eProjectLabelVorlage2, 0, eTreiberSQLite);
    l.Clear();
    l.neuRecLabel.Gruppe.setStr("Standard");
    l.setName("QSL");
    l.neuRecLabel.lfdNummer = 3;
    // The working copy is filled, but nothing is stored yet: the key consists of an empty group,
    // an empty name and the number 0, joined by double bars.
    EXPECT_EQ(l.getHauptKeyStr(), "||||0");
    ASSERT_TRUE(l.Add());
    EXPECT_EQ(l.getHauptKeyStr(), "Standard||QSL||3");
    EXPECT_EQ(l.getHauptKeyNr(), 1);

    TdbProjectBase m(eProjectLabelVorlage2, 0, eTreiberSQLite);
    ASSERT_TRUE(m.FindWithHauptKeyStr("Standard||QSL||3"));
    EXPECT_EQ(m.Name(), "QSL");
    // Finding a row fills both copies alike, so a following Change starts from a known old state.
    EXPECT_EQ(bytes(m.iRecLabel), bytes(m.neuRecLabel));
}

// One kind's row: random bytes with a given used length, written, reread by a new object,
// changed and reread again.
struct Rundreise
{
    enumProject typ;
    uint8_t nr;
    int32_t laenge;  // the used length of the block (kinds with a block)
    int gespeichert; // bytes the row stores
    int32_t neueLaenge;
    int neuGespeichert;
    const char *tabelle; // "" for the scratch table in memory
    const char *datei;   // database file below the data folder
};

// Runs the one test below for each row of the table at the end, with the folder and path helpers
// of ProjectTest.
class RundreiseTest : public ProjectTest, public ::testing::WithParamInterface<Rundreise>
{
};

// The place of the used length inside the record. 0 means that the kind has a fixed size; that is
// unambiguous because no length field stands at the start of a record. The test also takes it as
// the sign for a RecSize column.
size_t laengeOffset(enumProject t)
{
    switch (recArtVon(t)) {
    case RecArt::Project:
        return offsetof(TRecProject, LBlockGroesse);
    case RecArt::Label:
        return offsetof(TRecLabel, LBlockGroesse);
    case RecArt::Notiz:
        return offsetof(TRecLabelNotiz, Laenge);
    default:
        return 0;
    }
}

// Kinds whose number is given out on Add. Labels are identified by group, name and running number,
// and an input form keeps the number its caller has set.
bool autoNummer(enumProject t)
{
    const RecArt r = recArtVon(t);
    return r == RecArt::Project || r == RecArt::Auswertung || r == RecArt::Notiz;
}

TEST_P(RundreiseTest, StoredPartSurvivesByteForByte)
{
    const Rundreise &f = GetParam();
    const int groesse = RecGroesse(f.typ);
    const size_t lo = laengeOffset(f.typ);
    QByteArray erwartet;
    QString key;
    {
        TdbProjectBase p(f.typ, f.nr, eTreiberSQLite);
        ASSERT_TRUE(p.mitopendb);
        uint8_t *r = neu(p);
        // The seed is made of kind and length, so a failing case gets the same bytes again on the
        // next run.
        std::mt19937 g(unsigned(f.typ) * 100 + unsigned(f.laenge & 0xFF));
        for (int i = 0; i < groesse; ++i)
            r[i] = uint8_t(g());
        setzeInt(r, 0, 0);
        // A zero number asks the table for a new one. For the other kinds the random value stays
        // in the record; for an input form it is the number under which the row is found again.
        if (autoNummer(f.typ))
            setzeInt(r, 4, 0);
        if (lo)
            setzeInt(r, lo, f.laenge);
        // The key fields of a label must be proper texts, which random bytes would not give. They
        // are set after the filling so that they are not overwritten.
        if (recArtVon(f.typ) == RecArt::Label) {
            p.neuRecLabel.Gruppe.setStr("Gruppe");
            p.setName("Name");
            p.neuRecLabel.lfdNummer = 5;
        }
        ASSERT_TRUE(p.Add());
        if (autoNummer(f.typ)) {
            EXPECT_GT(p.autore(), 0);
        }
        // Add takes the finished working copy, including the number it was given, over into the
        // stored copy.
        EXPECT_EQ(altBytes(p), neuBytes(p));
        // What comes back is the stored beginning followed by zeros. For the scratch label with
        // length 200 that is 3317 + 200 = 3517 bytes; the random bytes behind them must not
        // return.
        erwartet = neuBytes(p).left(f.gespeichert);
        erwartet.append(QByteArray(groesse - f.gespeichert, '\0'));
        key = p.getHauptKeyStr();
    }
    const bool mitRecSize = lo != 0;
    // The scratch table has no file to look into. For the others the row object is already gone
    // here, so the file is read after its table has been closed.
    if (*f.datei) {
        const LetzteZeile z =
            letzteZeile(dir.path() + f.datei, QString::fromLatin1(f.tabelle), mitRecSize);
        ASSERT_TRUE(z.da);
        EXPECT_EQ(z.rec.size(), f.gespeichert);
        if (mitRecSize) {
            EXPECT_EQ(z.recSize, f.gespeichert);
        }
        // The number arrives with the row; the blob keeps the bytes as they were written.
        EXPECT_EQ(z.rec.mid(8), erwartet.mid(8, f.gespeichert - 8));
    }
    {
        // A new object, so nothing can come from the buffers of the one that wrote. That the
        // scratch kind passes too shows that its memory table outlives the row object.
        TdbProjectBase q(f.typ, f.nr, eTreiberSQLite);
        ASSERT_TRUE(q.FindWithHauptKeyStr(key));
        EXPECT_EQ(neuBytes(q), erwartet);
        EXPECT_EQ(altBytes(q), erwartet);

        uint8_t *r = neu(q);
        // Flips the last byte of the fixed part. The exclusive or guarantees a different value,
        // and a Change that wrote too little of the fixed part would miss it.
        r[FesterTeil(f.typ) - 1] ^= 0xFF;
        if (lo)
            setzeInt(r, lo, f.neueLaenge);
        ASSERT_TRUE(q.Change(eDBChangeStd));
        // A shorter block must leave no rest of the old one. In the first case the length goes
        // from 1234 to 0, the row shrinks from 15933 to 14699 bytes and everything behind reads as
        // zero.
        erwartet = neuBytes(q).left(f.neuGespeichert);
        erwartet.append(QByteArray(groesse - f.neuGespeichert, '\0'));
    }
    TdbProjectBase q(f.typ, f.nr, eTreiberSQLite);
    ASSERT_TRUE(q.FindWithHauptKeyStr(key));
    EXPECT_EQ(neuBytes(q), erwartet);
    if (*f.datei && mitRecSize) {
        const LetzteZeile z =
            letzteZeile(dir.path() + f.datei, QString::fromLatin1(f.tabelle), true);
        EXPECT_EQ(z.rec.size(), f.neuGespeichert);
        EXPECT_EQ(z.recSize, f.neuGespeichert);
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// Stored bytes are the fixed part plus the used length, held between 0 and a limit: 40000 for
// projects, 60000 for labels and notes. So 40001 gives 14699 + 40000 = 54699, 60001 gives 3317 +
// 60000 = 63317, and -20000 gives just 14699. The cases sit on both sides of these limits.
INSTANTIATE_TEST_SUITE_P(
    JedeArt, RundreiseTest,
    ::testing::Values(
        Rundreise{eProjectProject, 0, 1234, 14699 + 1234, 0, 14699, "vx6pro",
                  "logbuch/userlogbuch.db"},
        Rundreise{eProjectProjectTemp, 0, 40000, 54699, -20000, 14699, "vx6pro",
                  "logbuch/userlogbuch.db"},
        Rundreise{eProjectProject, 0, 40001, 54699, 17, 14716, "vx6pro", "logbuch/userlogbuch.db"},
        Rundreise{eProjectAuswertung, 0, 0, 20098, 0, 20098, "VXDIPA", "diplom/userdiplom2.db"},
        Rundreise{eProjectLabel, 0, 59999, 63316, 0, 3317, "QDLABELS", "userLabel.db"},
        Rundreise{eProjectLabelVorlage, 0, 60001, 63317, 60000, 63317, "QDLABELV", "label.db"},
        Rundreise{eProjectLabelVorlage2, 0, -1, 3317, 10, 3327, "QDLABELV2", "label.db"},
        Rundreise{eProjectLabelBsp, 0, 100, 3417, 99999, 63317, "QDLABELB", "label.db"},
        Rundreise{eProjectLabelTemp, 9, 200, 3517, 1, 3318, "QDLTMP0009", ""},
        Rundreise{eProjectLabelNotiz, 0, 17, 1033, 60000, 61016, "QDLABELN", "userLabel.db"},
        Rundreise{eProjectVorlageNotiz, 0, 70000, 61016, 0, 1016, "QDLABENV", "label.db"},
        Rundreise{eProjectAuswertungNotiz, 0, -5, 1016, 3, 1019, "VXDIPAN",
                  "diplom/userdiplom2.db"},
        Rundreise{eProjectEingabe, 0, 0, 3202, 0, 3202, "QDINPUT", "userLabel.db"}),
    [](const ::testing::TestParamInfo<Rundreise> &i) {
        // The index is part of the name because the plain project kind occurs twice, and names
        // within a suite must be unique.
        return "Art" + std::to_string(int(i.param.typ)) + "_" + std::to_string(i.index);
    });

TEST_F(ProjectTest, SqliteColumnsCarryTheKeyFields)
{
    TdbProjectBase a(eProjectAuswertung, 0, eTreiberSQLite);
    a.Clear();
    a.setName("Diplom");
    a.setBemerkung("Bem");
    uint8_t *r = neu(a);
    // Offsets 218, 10362 and 214 come back below as the columns mark, Ergebnis and RefLBProject.
    r[218] = 'M';
    r[10362] = 77;
    setzeInt(r, 214, 42);
    ASSERT_TRUE(a.Add());

    TdbProjectBase p(eProjectProject, 0, eTreiberSQLite);
    p.Clear();
    p.setName("Logbuch");
    p.setBemerkung("Bemerkung");
    // A length byte of 4 followed by the text LB60, which ends up in the column LL_Importdatei.
    p.neuRecProject.LL[0] = 4;
    std::memcpy(p.neuRecProject.LL + 1, "LB60", 4);
    ASSERT_TRUE(p.Add());

    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(diplomDb()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT hrowID, Name, mark, Kennz, Ergebnis, RefLBProject, "
                                 "Bemerkung FROM VXDIPA",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Turns a NULL column into an empty string, so the check of Kennz accepts both. The lambda
    // holds st by reference and therefore also serves the second statement further down.
    auto txt = [&](int i) {
        const auto *t = sqlite3_column_text(st, i);
        return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
    };
    EXPECT_EQ(sqlite3_column_int(st, 0), a.autore());
    EXPECT_EQ(txt(1), "Diplom");
    EXPECT_EQ(txt(2), "M");
    EXPECT_EQ(txt(3), "");
    EXPECT_EQ(sqlite3_column_int(st, 4), 77);
    EXPECT_EQ(sqlite3_column_int(st, 5), 42);
    EXPECT_EQ(txt(6), "Bem");
    // Statement and connection are closed before both variables are used again for the logbook
    // database, which is a separate file.
    sqlite3_finalize(st);
    sqlite3_close(db);

    db = nullptr;
    sqlite3_open_v2(QFile::encodeName(logbuchDb()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT hrowID, Name, LL_Importdatei, Bemerkung, RecSize FROM "
                                 "vx6pro",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), p.autore());
    EXPECT_EQ(txt(1), "Logbuch");
    EXPECT_EQ(txt(2), "LB60");
    EXPECT_EQ(txt(3), "Bemerkung");
    // An empty block leaves the fixed part alone as the size of the row.
    EXPECT_EQ(sqlite3_column_int(st, 4), 14699);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---------------------------------------------------------------- plain accessors

TEST_F(ProjectTest, NameAndRemarkByKind)
{
    struct Fall
    {
        enumProject typ;
        int name;      // characters Name keeps, 0 when the kind has none
        int bemerkung; // the same for Bemerkung
    };
    const Fall faelle[] = {
        {eProjectProject, 20, 200},     {eProjectProjectVx2, 20, 200},
        {eProjectProjectTemp, 20, 200}, {eProjectAuswertung, 100, 100},
        {eProjectLabel, 20, 0},         {eProjectLabelTemp, 20, 0},
        {eProjectLabelNotiz, 0, 0},     {eProjectAuswertungNotiz, 0, 0},
        {eProjectEingabe, 20, 0},
    };
    // 250 characters, longer than each field tested. The leading umlauts take two bytes each in
    // UTF-8, so a limit that counted such bytes would cut too early; 200 characters keep 150
    // umlauts and 50 times b.
    const QString lang = QString(150, QChar(0xE4)) + QString(100, 'b');
    for (const Fall &f : faelle) {
        SCOPED_TRACE(int(f.typ));
        TdbProjectBase p(f.typ, 1, eTreiberSQLite);
        const QByteArray vorher = neuBytes(p);
        p.setName(lang);
        EXPECT_EQ(p.Name(), lang.left(f.name));
        // A kind without a name must ignore the call and not write into whatever its record holds
        // at that place.
        if (!f.name) {
            EXPECT_EQ(neuBytes(p), vorher);
        }
        p.Clear();
        p.setBemerkung(lang);
        EXPECT_EQ(p.Bemerkung(), lang.left(f.bemerkung));
        if (!f.bemerkung) {
            EXPECT_EQ(neuBytes(p), QByteArray(RecGroesse(f.typ), '\0'));
        }
        // The row's own number stands at offset 4 in every kind listed here, so one accessor can
        // serve them all.
        setzeInt(neu(p), 4, 4711);
        EXPECT_EQ(p.autore(), 4711);
        EXPECT_EQ(p.GetTyp(), f.typ);
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(ProjectTest, ProjectFieldsAndTheEvaluationsView)
{
    TdbProjectBase projekt(eProjectProject, 0, eTreiberSQLite);
    projekt.setPrefposx(0x01020304);
    projekt.setPrefPosy(-7);
    projekt.seteqslordner("Ordner-mit-langem-Namen");
    projekt.setAbweichendesRufzeichen("DL1ABC/P99");
    projekt.setAbweichendeRegnummer("123456789012345");
    const QByteArray b = neuBytes(projekt);
    // Pins place and byte order: 0x01020304 stands at offset 3171 with the lowest byte first.
    EXPECT_EQ(b.mid(3171, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(projekt.PrefPosy(), -7);
    EXPECT_EQ(projekt.eqslordner(), "Ordner-mit");
    // The length byte 0x0a and then 10 characters; the rest of the longer name is cut off. In the
    // same way the call sign keeps 8 characters and the registration number 11.
    EXPECT_EQ(b.mid(12578, 11), QByteArray("\x0aOrdner-mit", 11));
    EXPECT_EQ(projekt.abweichendesRufzeichen(), "DL1ABC/P");
    EXPECT_EQ(b.at(14546), 8);
    EXPECT_EQ(projekt.abweichendeRegnummer(), "12345678901");

    TdbProjectBase ausw(eProjectAuswertung, 0, eTreiberSQLite);
    EXPECT_EQ(ausw.Prefposx(), 0); // no current logbook project
    // From here on the evaluation answers these getters from the current logbook project instead
    // of its own record.
    setAktProjectQuelle([&] { return &projekt; });
    EXPECT_EQ(ausw.Prefposx(), 0x01020304);
    EXPECT_EQ(ausw.PrefPosy(), -7);
    EXPECT_EQ(ausw.eqslordner(), "Ordner-mit");
    // The differing call sign is not passed through: an evaluation shows none even though the
    // project has one.
    EXPECT_TRUE(ausw.abweichendesRufzeichen().isEmpty());
    const QByteArray a = neuBytes(ausw);
    ausw.setPrefposx(5);
    ausw.seteqslordner("x");
    ausw.setAbweichendesRufzeichen("x");
    // The way through works for reading only. These setters change neither the evaluation's record
    // nor, as the next line shows, the project behind it.
    EXPECT_EQ(neuBytes(ausw), a);
    EXPECT_EQ(projekt.Prefposx(), 0x01020304);

    // Kind 1 keeps the differing call and number in its project buffers.
    TdbProjectBase vx2(eProjectProjectVx2, 0, eTreiberSQLite);
    vx2.setAbweichendesRufzeichen("DK0XX");
    vx2.setPrefposx(3);
    EXPECT_EQ(vx2.abweichendesRufzeichen(), "DK0XX");
    EXPECT_EQ(vx2.Prefposx(), 0);

    // A label row answers nothing, also with a current project.
    TdbProjectBase label(eProjectLabel, 0, eTreiberSQLite);
    EXPECT_EQ(label.Prefposx(), 0);
    EXPECT_TRUE(label.eqslordner().isEmpty());

    // Only a logbook project row stands in for an evaluation.
    TdbProjectBase andere(eProjectAuswertung, 0, eTreiberSQLite);
    setAktProjectQuelle([&] { return &andere; });
    EXPECT_EQ(ausw.Prefposx(), 0);
}

TEST_F(ProjectTest, LogDefaultsGoToTheProjectRecord)
{
    QByteArray lv(int(sizeof(TLogVorgabe)), '\0');
    // Values run from 1 to 253 and are never zero, so a byte that was not copied stands out
    // against the empty record.
    for (int i = 0; i < lv.size(); ++i)
        lv[i] = char(i % 253 + 1);
    TLogVorgabe vorgabe;
    std::memcpy(&vorgabe, lv.constData(), sizeof vorgabe);

    TdbProjectBase projekt(eProjectProjectTemp, 0, eTreiberSQLite);
    projekt.setLogVorgabe(vorgabe);
    QByteArray b = neuBytes(projekt);
    EXPECT_EQ(b.mid(3237, 1585), lv);
    // Together with the next check this shows that the 1585 bytes from offset 3237 are the only
    // ones touched.
    EXPECT_EQ(b.left(3237), QByteArray(3237, '\0'));
    EXPECT_EQ(b.mid(3237 + 1585), QByteArray(b.size() - 3237 - 1585, '\0'));

    TdbProjectBase andere(eProjectProject, 0, eTreiberSQLite);
    TdbProjectBase ausw(eProjectAuswertung, 0, eTreiberSQLite);
    setAktProjectQuelle([&] { return &andere; });
    // Unlike the setters in the test before, this one does write through: the evaluation stays
    // empty and the current project receives the defaults.
    ausw.setLogVorgabe(vorgabe);
    EXPECT_EQ(neuBytes(ausw), QByteArray(sizeof(TAuswertung), '\0'));
    EXPECT_EQ(neuBytes(andere).mid(3237, 1585), lv);

    TdbProjectBase label(eProjectLabel, 0, eTreiberSQLite);
    label.setLogVorgabe(vorgabe);
    EXPECT_EQ(neuBytes(label), QByteArray(sizeof(TRecLabel), '\0'));
}

// ---------------------------------------------------------------- field sets

TEST_F(ProjectTest, SingleDescriptorsWithTheirFallBack)
{
    const TLBFelderVX3_100 &st = StandardLBFelder();
    TdbProjectBase p(eProjectProject, 0, eTreiberSQLite);
    // Marks the first own descriptor with a column number that the standard set does not use, so
    // its origin can be told apart.
    p.neuRecProject.LBFelder_50.f[0].Wert = 99;
    p.neuRecProject.LBFelder_50.f[0].dummy[5] = 0x42;

    // Own descriptor 1 as stored, empty 7 from the standard set and kept in the row.
    EXPECT_EQ(p.getLBFeldP(1, false), &p.neuRecProject.LBFelder_50.f[0]);
    const TLBFeld *f7 = p.getLBFeldP(7, false);
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(bytes(*f7), bytes(st.f[6]));
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_50.f[6]), bytes(st.f[6]));
    // Empty 55: the standard one, the row's slot stays empty.
    const TLBFeld *f55 = p.getLBFeldP(55, true);
    ASSERT_NE(f55, nullptr);
    EXPECT_EQ(bytes(*f55), bytes(st.f[54]));
    // Descriptors 51 to 60 lie in the second block, so 55 is its element 4. A fall-back is written
    // into the row for the first fifty, but not here.
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_10.f[4]), QByteArray(120, '\0'));
    EXPECT_EQ(p.getLBFeldP(61, false), nullptr);
    EXPECT_EQ(p.getLBFeldP(0, false), nullptr);
    // The variant by value has no null to return and gives an empty descriptor of 120 zero bytes
    // outside the range 1 to 60.
    EXPECT_EQ(bytes(p.getLBFeld(61, false)), QByteArray(120, '\0'));
    EXPECT_EQ(p.LBFeldVon(), 1);
    EXPECT_EQ(p.LBFeldBis(), 60);

    TdbProjectBase a(eProjectAuswertung, 0, eTreiberSQLite);
    // In an evaluation an empty own descriptor means empty and is handed out as it is. The
    // standard set answers from 51 on, and the record stays unchanged by either.
    EXPECT_EQ(a.getLBFeldP(20, false), &a.neuRecAuswertung.LBFelder_50.f[19]);
    EXPECT_EQ(bytes(a.getLBFeld(20, false)), QByteArray(120, '\0'));
    EXPECT_EQ(bytes(a.getLBFeld(51, false)), bytes(st.f[50]));
    EXPECT_EQ(bytes(a.neuRecAuswertung), bytes(TAuswertung{}));

    TdbProjectBase l(eProjectLabelBsp, 0, eTreiberSQLite);
    // Label rows have no descriptors of their own and point straight into the shared standard set
    // with its 100 entries.
    EXPECT_EQ(l.getLBFeldP(75, false), &st.f[74]);
    EXPECT_EQ(l.getLBFeldP(101, false), nullptr);
    EXPECT_EQ(l.getLBFeldP(0, false), nullptr);
    EXPECT_EQ(l.LBFeldBis(), 100);

    TdbProjectBase n(eProjectLabelNotiz, 0, eTreiberSQLite);
    EXPECT_EQ(n.getLBFeldP(1, false), nullptr);
    EXPECT_EQ(n.LBFeldVon(), 0);
    EXPECT_EQ(n.LBFeldBis(), 0);
    EXPECT_EQ(n.GlobCNr2LBFeldNr(2, false), -1);
    EXPECT_EQ(n.getLBFelderP(true), nullptr);
    // The whole set by value is 100 descriptors of 120 bytes, all zero for a kind without fields.
    EXPECT_EQ(bytes(n.getLBFelder(true)), QByteArray(12000, '\0'));

    // Search by global column number.
    EXPECT_EQ(l.GlobCNr2LBFeldNr(18, false), 6);
    EXPECT_EQ(l.GlobCNr2LBFeldNr(99, false), -1);
    // Column 99 is missing from the standard set, as the label row has just shown. Here it is
    // found at 1 because the project's own descriptor was marked with it above.
    EXPECT_EQ(p.GlobCNr2LBFeldNr(99, false), 1);
    EXPECT_EQ(p.GlobCNr2LBFeldNr(83, false), 55);
    // The search filled every empty own slot 1 to 50 it passed.
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_50.f[49]), bytes(st.f[49]));
    EXPECT_EQ(a.GlobCNr2LBFeldNr(75, false), 51);
}

TEST_F(ProjectTest, TheWholeSetShowsTheRowAsItIsNow)
{
    const TLBFelderVX3_100 &st = StandardLBFelder();
    TdbProjectBase p(eProjectProject, 0, eTreiberSQLite);
    TLBFelderVX3_100 eigen = st;
    eigen.f[2].Wert = 98;
    eigen.f[2].keylen = 4;
    eigen.f[60].Wert = 97; // 61 and later are not stored
    // Empties an own descriptor so that the set handed out below has to fill it from the standard.
    eigen.f[54] = TLBFeld{};
    p.setLBFelder(eigen);
    // Fifty descriptors of 120 bytes make the first 6000 bytes; the next ten make the 1200 bytes
    // of the second block.
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_50), bytes(eigen).left(6000));
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_10), bytes(eigen).mid(6000, 1200));
    const QByteArray zeile = neuBytes(p);

    const TLBFelderVX3_100 *s = p.getLBFelderP(false);
    // The set is put together in a buffer inside the object. The pointer is good as long as the
    // object lives, and a later call can change what it shows; take getLBFelder for a copy.
    ASSERT_EQ(s, &p.LBFelderIntern);
    EXPECT_EQ(s->f[2].Wert, 98);
    EXPECT_EQ(bytes(s->f[54]), bytes(st.f[54])); // empty own 55 falls back
    EXPECT_EQ(s->f[60].Wert, 0);
    EXPECT_EQ(neuBytes(p), zeile); // reading the set writes nothing to the row

    // A later change of the row shows in the next hand-out.
    eigen.f[2].Wert = 96;
    p.setLBFelder(eigen);
    EXPECT_EQ(p.getLBFelderP(true)->f[2].Wert, 96);
    EXPECT_EQ(p.getLBFelder(false).f[2].keylen, 4);

    // A fresh row hands out the standard set, never a zeroed one.
    TdbProjectBase leer(eProjectProjectTemp, 0, eTreiberSQLite);
    EXPECT_EQ(bytes(*leer.getLBFelderP(false)), bytes(st));

    // Evaluations: 48 to 50 take no part in keys, or are filled when asked for.
    TdbProjectBase a(eProjectAuswertung, 0, eTreiberSQLite);
    // Descriptor 48 gets a key length of its own, so that it can be seen whether the hand-out
    // clears it.
    a.neuRecAuswertung.LBFelder_50.f[47].Wert = 70;
    a.neuRecAuswertung.LBFelder_50.f[47].keylen = 8;
    const TLBFelderVX3_100 *o = a.getLBFelderP(false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->f[47].Wert, 70);
    for (int n = 48; n <= 50; ++n)
        EXPECT_EQ(o->f[n - 1].keylen, 0) << n;
    EXPECT_EQ(bytes(o->f[0]), QByteArray(120, '\0')); // own empty 1: no fall-back
    // The key length was set to zero in the copy handed out; the row keeps its 8.
    EXPECT_EQ(a.neuRecAuswertung.LBFelder_50.f[47].keylen, 8);
    // Asked for with true, 48 keeps its key length, and the empty 49 and 50 appear with the
    // columns 71 and 72. They exist in the hand-out only: the row's own descriptor 49 is still
    // empty below.
    const TLBFelderVX3_100 *m = a.getLBFelderP(true);
    EXPECT_EQ(m->f[47].keylen, 8);
    EXPECT_EQ(m->f[48].Wert, 71);
    EXPECT_EQ(m->f[48].FeldName.str(), QString::fromUtf8("Bestätigt"));
    EXPECT_EQ(m->f[49].Wert, 72);
    EXPECT_EQ(a.neuRecAuswertung.LBFelder_50.f[48].Wert, 0);

    TdbProjectBase l(eProjectLabelVorlage, 0, eTreiberSQLite);
    EXPECT_EQ(l.getLBFelderP(false), &st);
    const QByteArray vorher = neuBytes(l);
    // A label row has no place for a set, so the call must leave both its record and the shared
    // standard set alone.
    l.setLBFelder(eigen);
    EXPECT_EQ(neuBytes(l), vorher);
}

TEST_F(ProjectTest, AFieldTakenFromTheStandardSetIsStoredWithTheRow)
{
    QString key;
    {
        TdbProjectBase p(eProjectProject, 0, eTreiberSQLite);
        p.Clear();
        ASSERT_TRUE(p.Add());
        key = p.getHauptKeyStr();
        // This looks like plain reading, but it copies the standard descriptor into the working
        // copy, and the Change that follows stores it with the row. Descriptor 6 was not asked for
        // and stays empty.
        ASSERT_NE(p.getLBFeldP(7, false), nullptr);
        ASSERT_TRUE(p.Change(eDBChangeStd));
    }
    TdbProjectBase p(eProjectProject, 0, eTreiberSQLite);
    ASSERT_TRUE(p.FindWithHauptKeyStr(key));
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_50.f[6]), bytes(StandardLBFelder().f[6]));
    EXPECT_EQ(bytes(p.neuRecProject.LBFelder_50.f[5]), QByteArray(120, '\0'));
}

// Every record of a new row object starts as zero bytes, also where the memory of an object
// whose records were filled is given out again.
TEST_F(ProjectTest, EveryRecordOfANewRowObjectStartsEmpty)
{
    // The object is freed at the end of every round, so the allocator can give the same memory to
    // the next one. Filling each record with 0x5A first makes a constructor that leaves a record
    // uncleared visible from the second round on.
    for (int runde = 0; runde < 4; ++runde) {
        SCOPED_TRACE(runde);
        auto p = std::make_unique<TdbProjectBase>(eProjectLabel, 0, eTreiberSQLite);
        const std::pair<void *, size_t> saetze[] = {
            {&p->LBFelderIntern, sizeof(p->LBFelderIntern)},
            {&p->iRecProject, sizeof(p->iRecProject)},
            {&p->neuRecProject, sizeof(p->neuRecProject)},
            {&p->iRecAuswertung, sizeof(p->iRecAuswertung)},
            {&p->neuRecAuswertung, sizeof(p->neuRecAuswertung)},
            {&p->iRecLabel, sizeof(p->iRecLabel)},
            {&p->neuRecLabel, sizeof(p->neuRecLabel)},
            {&p->iRecNotiz, sizeof(p->iRecNotiz)},
            {&p->neuRecNotiz, sizeof(p->neuRecNotiz)},
            {&p->iRecEingabe, sizeof(p->iRecEingabe)},
            {&p->neuRecEingabe, sizeof(p->neuRecEingabe)}};
        for (const auto &[adresse, laenge] : saetze) {
            const QByteArray b(static_cast<const char *>(adresse), qsizetype(laenge));
            EXPECT_EQ(b.count('\0'), b.size()) << laenge;
            std::memset(adresse, 0x5A, laenge);
        }
    }
}

} // namespace

} // namespace projecttable_test
