// A label's logbook through imports: every label keeps its own log table, a binding keeps the
// print list usable, damaged ADIF records are named, and a run that fails or is killed leaves
// the old logbook with its columns and count.
#include "data/DatenUebernahme.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "label/formats/LabelFkt.h"
#include "import/LogEinlesenFkt.h"
#include "import/importfixture.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOListen.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "prefix/dbPrefix.h"
#include "data/oSetups.h"
#include "browse/qvBrowTypes.h"
#include "qso/dbQSO.h"
#include "support/volldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace logbuchbindung_test {

using namespace qdtest;

// An ADIF file of n QSOs, not in call or date order; the call DL1AAA appears on several dates.
QByteArray adif(const QByteArray &vorsilbe, int n, bool mitQth = false)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = i % 3 == 0 ? "DL1AAA" : vorsilbe + QByteArray::number(n - i);
        const QByteArray datum = "202403" + QByteArray::number(10 + (i * 7) % 19);
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>" + datum +
             " <TIME_ON:4>1" + QByteArray::number(100 + i % 900).right(3) + " <MODE:2>CW";
        if (mitQth)
            r += " <QTH:4>Ort" + QByteArray::number(i % 10);
        r += " <EOR>\n";
    }
    return r;
}

// The calls of an ADIF file in file order.
QStringList callsVon(const QByteArray &datei)
{
    QStringList r;
    qsizetype p = 0;
    while ((p = datei.indexOf("<CALL:", p)) >= 0) {
        const qsizetype z = datei.indexOf('>', p);
        const int n = datei.mid(p + 6, z - p - 6).toInt();
        r << QString::fromLatin1(datei.mid(z + 1, n));
        p = z;
    }
    return r;
}

class LogbuchBindung : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        neuesLabel();
    }

    bool importiere(TdbProject *l, const QString &name, const QByteArray &inhalt)
    {
        const QString datei = schreibe(name, inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) { a.ImportFilterName = "ADIF"; };
        return oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l, {}, false);
    }

    // The bound file rewritten and read again, as "Logbuchdaten aktualisieren?" › Ja does.
    bool liesNeu(TdbProject *l, const QString &name, const QByteArray &inhalt)
    {
        schreibe(name, inhalt);
        return oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, l, {}, false);
    }

    // The calls of the label's log table in the order stored.
    static QStringList calls(TdbProject *l)
    {
        QStringList r;
        TdbQSO q(l, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
            r << q.LbGet(2);
        return r;
    }

    static QStringList sortiert(QStringList l)
    {
        l.sort();
        return l;
    }

    static TLLogbuch gespeichertVon(TdbProject *l)
    {
        TdbProject p(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(p.FindWithHauptKeyStr(l->getHauptKeyStr()));
        TLLogbuch LL;
        p.getLL_(LL);
        return LL;
    }

    static qdsql::Connection *logbuchDb()
    {
        return sqliteDriverListe().connection(eTreiberTabUserLogbuch);
    }

    static qdsql::Connection *tempDb()
    {
        return sqliteDriverListe().connection(eTreiberTabUserTemp);
    }

    // The calls of the label's print list in the order stored.
    static QStringList druckliste(TdbProject *l)
    {
        QStringList r;
        TdbQSO q(l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
            r << q.LbGet(2);
        return r;
    }

    static QStringList tabellen(const QString &muster)
    {
        QStringList r;
        qdsql::Query q(logbuchDb());
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                "LIKE ? ESCAPE '\\' ORDER BY name;"));
        q.setParam(1, qdsql::Value::fromText(muster));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            r << QString::fromUtf8(q.value(0).bytes);
        }
        return r;
    }
};

TEST_F(LogbuchBindung, EveryLabelKeepsItsOwnLogbook)
{
    auto zweites = neuesProjekt(
        QStringLiteral("Label2"), [](TLLogbuch &) {}, eProjectLabel);
    const QByteArray a = adif("OK1", 7), b = adif("G4", 5, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    ASSERT_TRUE(importiere(zweites.get(), QStringLiteral("b.adi"), b));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));
    EXPECT_EQ(sortiert(calls(zweites.get())), sortiert(callsVon(b)));
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 7);

    // binding the second label anew never touches the first one's log
    const QByteArray c = adif("CT1", 4);
    ASSERT_TRUE(importiere(zweites.get(), QStringLiteral("c.adi"), c));
    EXPECT_EQ(sortiert(calls(zweites.get())), sortiert(callsVon(c)));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 7);
    // the replaced table is gone, the first label's is still there
    EXPECT_EQ(tabellen(QStringLiteral("VEMPLB\\_%")).size(), 2);

    // a copy of the first label names the same table: a new binding of the first one keeps it
    TLLogbuch kopie = gespeichertVon(label.get());
    auto drittes = neuesProjekt(
        QStringLiteral("Label3"), [&](TLLogbuch &LL) { LL = kopie; }, eProjectLabel);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("c.adi"), c));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(c)));
    EXPECT_EQ(sortiert(calls(drittes.get())), sortiert(callsVon(a)));
}

TEST_F(LogbuchBindung, AnUnnamedLogTableStaysWhileSeveralInstancesAreAllowed)
{
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 3)));
    // a table no stored label names: with several instances, another one's pending change
    const QString fremd = ToDatQSO::LogTabellenName(gespeichertVon(label.get()).LBTabelle + 50);
    const QString vorher = QDir::currentPath();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    for (const bool mehrfach : {true, false}) {
        SCOPED_TRACE(mehrfach);
        QFile::remove(QDir(home.path()).filePath(QStringLiteral("vxmehrfach.dat")));
        if (mehrfach) {
            QFile f(QDir(home.path()).filePath(QStringLiteral("vxmehrfach.dat")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        logbuchDb()->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (x);").arg(fremd));
        ASSERT_EQ(tabellen(fremd).size(), 1);
        ASSERT_TRUE(liesNeu(label.get(), QStringLiteral("a.adi"), adif("G4", 2)));
        EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(adif("G4", 2))));
        EXPECT_EQ(tabellen(fremd).size(), mehrfach ? 1 : 0);
    }
    QDir::setCurrent(vorher);
}

TEST_F(LogbuchBindung, ALogbookOfOlderDataInTheSharedTableIsStillRead)
{
    const QByteArray a = adif("OK1", 6);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    // the label as older data has it: generation 0 and its rows in "VEMPLB"
    TLLogbuch LL = gespeichertVon(label.get());
    const QString eigen = ToDatQSO::LogTabellenName(LL.LBTabelle);
    ASSERT_NE(eigen, QStringLiteral("VEMPLB"));
    logbuchDb()->exec(QStringLiteral("DROP TABLE IF EXISTS VEMPLB;"));
    logbuchDb()->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO VEMPLB;").arg(eigen));
    LL.LBTabelle = 0;
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd, QStringLiteral("Test")));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));

    // a new binding moves the label to a table of its own
    const QByteArray b = adif("G4", 3);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("b.adi"), b));
    EXPECT_GT(gespeichertVon(label.get()).LBTabelle, 0u);
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(b)));
}

TEST_F(LogbuchBindung, APrintListOfOlderDataInTheSharedTableIsStillFound)
{
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 6)));
    TLLogbuch LL = gespeichertVon(label.get());
    const QString eigen = ToDatQSO::DrucklistenName(LL.QSOTabelle);
    ASSERT_NE(eigen, QStringLiteral("VEMPQSO"));
    {
        // the second and fourth QSO of the log chosen for printing
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        int i = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++i) {
            if (i == 1 || i == 3) {
                ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
            }
        }
    }
    const QStringList gewaehlt = druckliste(label.get());
    ASSERT_EQ(gewaehlt.size(), 2);

    // the label as older data has it: number 0 and its print list in "VEMPQSO"
    tempDb()->exec(QStringLiteral("DROP TABLE IF EXISTS VEMPQSO;"));
    tempDb()->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO VEMPQSO;").arg(eigen));
    LL.QSOTabelle = 0;
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd, QStringLiteral("Test")));
    EXPECT_EQ(druckliste(label.get()), gewaehlt);

    // binding another label gives that one a print list of its own
    auto zweites = neuesProjekt(
        QStringLiteral("Label2"), [](TLLogbuch &) {}, eProjectLabel);
    ASSERT_TRUE(importiere(zweites.get(), QStringLiteral("b.adi"), adif("G4", 3)));
    EXPECT_GT(gespeichertVon(zweites.get()).QSOTabelle, 0u);
    EXPECT_EQ(druckliste(label.get()), gewaehlt);

    // a new binding of the first label moves it to an empty print list of its own
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("c.adi"), adif("CT1", 3)));
    const uint32_t neu = gespeichertVon(label.get()).QSOTabelle;
    EXPECT_GT(neu, 0u);
    EXPECT_NE(neu, gespeichertVon(zweites.get()).QSOTabelle);
    EXPECT_TRUE(druckliste(label.get()).isEmpty());
}

TEST_F(LogbuchBindung, ABindingKeepsThePrintListUsable)
{
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 4)));
    // the selection screen holds the print list open across the binding
    TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("b.adi"), adif("G4", 3)));
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).QSOAnzahl), 0);
    TSqLiteDriver *d = liste.getDB() ? liste.getDB()->SqLiteTreiber : nullptr;
    ASSERT_NE(d, nullptr);
    qdsql::Query q(d->getConnection());
    q.setSql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;"));
    q.setParam(1, qdsql::Value::fromText(d->getTabelleName()));
    q.open();
    ASSERT_TRUE(q.hasRow());
    EXPECT_EQ(q.value(0).i, 1) << d->getTabelleName().toStdString();
    q.close();
    liste.Clear();
    EXPECT_TRUE(liste.Add(eDBAddStd, false));
    EXPECT_EQ(liste.Zaehle(QString(), QStringLiteral("*")), 1);
}

TEST_F(LogbuchBindung, ADamagedAdifRecordIsCutNamedAndTheNextOneReadWhole)
{
    const QByteArray datei = "<ADIF_VER:5>3.1.0 <CREATED_TIMESTAMP:15>20240101 120000\n"
                             "<CALL:4>DL1A <QSO_DATE:8>20240301 <TIME_ON:4>1200 <EOR>\n"
                             "<CALL:99>XX <QSO_DATE:8>20240302 <TIME_ON:abc>1300 <EOR>\n"
                             "<CALL:4>G4XY <QSO_DATE:8>20240303 <TIME_ON:6>140000 <EOR>\n"
                             "<CALL:6>DL1A <QSO_DATE:8>20240304 <TIME_ON:4>1500 <EOR>\n"
                             "<CALL:5>OK1Z <QSO_DATE:8>20240305 <TIME_ON:4>1600 <EOR>\n";
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), datei));
    EXPECT_EQ(calls(label.get()), QStringList({"DL1A", "XX", "G4XY", "DL1A", "OK1Z"}));
    QStringList namen;
    for (const DBFeld &f : gespeichertVon(label.get()).DBBlock)
        if (!f.s.bytes().isEmpty())
            namen << f.s.str();
    EXPECT_FALSE(namen.contains(QStringLiteral("CREATED_TIM"))) << namen.join(' ').toStdString();
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 5);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("2 Datensätze sind beschädigt (Zeilen 3, 5)")))
        << meldungen[0].toStdString();
}

TEST_F(LogbuchBindung, ACabrilloContactLineWithoutTheCallIsNamed)
{
    const QByteArray datei = "START-OF-LOG: 3.0\n"
                             "QSO: 14025 CW 2024-03-02 1205 DL1ABC 599 001 OK1XYZ 599 017\n"
                             "QSO: 14025 CW 2024-03-02 1206 DL1ABC 599 002\n"
                             "QSO: 7010 CW 2024-03-03 0805 DL1ABC 599 003 OK1XYZ 599 020\n"
                             "END-OF-LOG:\n";
    const QString pfad = schreibe(QStringLiteral("log.cbr"), datei);
    importDienste().HoleDatei = [pfad] { return pfad; };
    importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) { a.ImportFilterName = "CABRILLO"; };
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_EQ(calls(label.get()), QStringList({"OK1XYZ", "OK1XYZ"}));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].endsWith(QStringLiteral("1 QSO-Zeile nicht eingelesen (Zeile 3: die "
                                                     "Zeile endet vor dem Rufzeichen der "
                                                     "Gegenstation).")))
        << meldungen[0].toStdString();
}

TEST_F(LogbuchBindung, AnUnclosedQuoteOfATextLogIsNamed)
{
    importDienste().IstDBF = [](const QString &) { return false; };
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                       const QByteArray &) {
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDateiTyp = 2;
        d.assiTrennz = ';';
        d.assiTextzeichen = '"';
        d.assiErsteZeile = 2;
        d.assiDBBlock[0].s.setBytes("CALL");
        d.assiDBBlock[1].s.setBytes("NAME");
        d.assiRufZNr = 1;
        def.setRecImporteinstellung(d);
        return true;
    };
    const QString datei =
        schreibe(QStringLiteral("log.txt"), "Call;Name\nDL1A;\"Hans\"\nG4XY;\"Bob\nOK1Z;\"Jan\"\n");
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 3);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("(Zeile 3)"))) << meldungen[0].toStdString();
}

TEST_F(LogbuchBindung, AFailedIndexBuildKeepsTheOldLogbookAndSaysSo)
{
    const QByteArray a = adif("OK1", 6), b = adif("G4", 9, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    const TLLogbuch vorher = gespeichertVon(label.get());
    meldungen.clear();
    // a table holding the name of an index of the next generation makes its build fail
    const QString naechste = ToDatQSO::LogTabellenName(vorher.LBTabelle + 1);
    logbuchDb()->exec(QStringLiteral("CREATE TABLE \"%1_index2\" (x);").arg(naechste));
    EXPECT_FALSE(importiere(label.get(), QStringLiteral("b.adi"), b));
    const TLLogbuch nachher = gespeichertVon(label.get());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&nachher), sizeof nachher),
              QByteArray(reinterpret_cast<const char *>(&vorher), sizeof vorher));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));
    EXPECT_TRUE(tabellen(naechste).isEmpty());
    // one message: what failed, in words without the table's name, and that the old log stays
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith(
        QStringLiteral("Logbuch nicht eingelesen: Das Logbuch konnte nicht eingelesen werden: "
                       "Die Datenbank hat einen Fehler gemeldet. Das bisherige Logbuch des "
                       "Labels ist unverändert erhalten.")))
        << meldungen[0].toStdString();
    EXPECT_FALSE(meldungen[0].contains(naechste)) << meldungen[0].toStdString();

    logbuchDb()->exec(QStringLiteral("DROP TABLE \"%1_index2\";").arg(naechste));
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("b.adi"), b));
    EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(b)));
    EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 9);
}

// The databases on a disk that can be made full.
class LogbuchBindungVoll : public qdtest::AufVollerPlatte<LogbuchBindung>
{
};

TEST_F(LogbuchBindungVoll, AFailingDiskKeepsTheOldLogbookAndNamesTheCauseInOneGermanMessage)
{
    const QByteArray a = adif("OK1", 6), b = adif("G4", 40, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    const TLLogbuch vorher = gespeichertVon(label.get());
    struct Fall
    {
        int code;
        const char *ursache;
    } faelle[] = {
        {SQLITE_FULL, "eingelesen werden: Der Datenträger ist voll."},
        {SQLITE_IOERR_WRITE, "eingelesen werden: Lese- oder Schreibfehler des Datenträgers."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ursache);
        meldungen.clear();
        QStringList tabellenMeldungen;
        const auto alt = qddata::setDbMeldungHook(
            [&](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
        platte->fehler = f.code;
        platte->voll = true;
        const bool ok = importiere(label.get(), QStringLiteral("b.adi"), b);
        platte->voll = false;
        qddata::setDbMeldungHook(alt);

        EXPECT_FALSE(ok);
        EXPECT_TRUE(tabellenMeldungen.isEmpty()) << tabellenMeldungen.join('|').toStdString();
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(f.ursache)))
            << meldungen[0].toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert erhalten")));
        EXPECT_FALSE(meldungen[0].contains(QStringLiteral("VEMP")) ||
                     meldungen[0].contains(QStringLiteral("vx6pro")) ||
                     meldungen[0].contains(QStringLiteral("disk")))
            << meldungen[0].toStdString();
        const TLLogbuch nachher = gespeichertVon(label.get());
        EXPECT_EQ(nachher.LBTabelle, vorher.LBTabelle);
        EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));
    }
}

// A disk that fails from some write of an import on, its syncs included, so that even the
// rollback cannot put the old pages back: the one message keeps its German words, and the same
// process then reads the old logbook, with no journal left behind.
TEST_F(LogbuchBindungVoll, AfterAnImportWhoseWritesAllFailTheProgramReadsTheOldLogbook)
{
    const QByteArray a = adif("OK1", 6), b = adif("G4", 400, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    const QStringList alt = sortiert(callsVon(a));
    // The writes of the whole import.
    platte->schreibzugriffe = 0;
    platte->vollAb = std::numeric_limits<long>::max();
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("b.adi"), b));
    const long gesamt = platte->schreibzugriffe;
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
    ASSERT_GT(gesamt, 10);

    platte->fehler = SQLITE_IOERR_WRITE;
    platte->auchSync = true;
    int gescheitert = 0, liegenGeblieben = 0;
    for (long ab = 1; ab < gesamt; ab += 1 + gesamt / 60) {
        SCOPED_TRACE(ab);
        meldungen.clear();
        QStringList tabellenMeldungen;
        const auto altHook = qddata::setDbMeldungHook(
            [&](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
        platte->schreibzugriffe = 0;
        platte->vollAb = ab;
        const bool ok = importiere(label.get(), QStringLiteral("b.adi"), b);
        platte->vollAb = -1;
        platte->voll = false;
        const QString journal = logbuchDb()->database() + QStringLiteral("-journal");
        liegenGeblieben += QFile::exists(journal);
        const QStringList gelesen = sortiert(calls(label.get()));
        qddata::setDbMeldungHook(altHook);
        for (const QString &m : meldungen + tabellenMeldungen)
            for (const char *roh : {"disk I/O", "database", "VEMP", "QDLABELS"})
                EXPECT_FALSE(m.contains(QLatin1String(roh))) << m.toStdString();
        if (ok) {
            // the new logbook was stored before the disk failed: read the old one again
            ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
            continue;
        }
        ++gescheitert;
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert erhalten")));
        EXPECT_EQ(gelesen, alt);
        EXPECT_EQ(int32_t(gespeichertVon(label.get()).LogbuchAnzahl), 6);
        EXPECT_FALSE(QFile::exists(journal));
    }
    EXPECT_GT(gescheitert, 0);
    // some runs failed where the rollback could not finish either
    EXPECT_GT(liegenGeblieben, 0);
}

// With the disk still full or failing after an import, a later write of the label row tells
// the cause in one German sentence: neither the table's name nor the engine's words.
TEST_F(LogbuchBindungVoll, AFailingDiskAfterAnImportIsToldInGermanWordsAlone)
{
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 6)));
    const struct
    {
        int code;
        const char *text;
    } faelle[] = {{SQLITE_FULL, "Der Datenträger ist voll."},
                  {SQLITE_IOERR_WRITE, "Lese- oder Schreibfehler des Datenträgers."}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.text);
        QStringList tabellenMeldungen;
        const auto alt = qddata::setDbMeldungHook(
            [&](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
        platte->fehler = f.code;
        platte->voll = true;
        label->setQSOAnzahl(3);
        EXPECT_FALSE(label->Change(eDBChangeStd));
        platte->voll = false;
        qddata::setDbMeldungHook(alt);
        ASSERT_FALSE(tabellenMeldungen.isEmpty());
        for (const QString &t : tabellenMeldungen)
            EXPECT_EQ(t, QString::fromUtf8(f.text));
        EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(adif("OK1", 6))));
    }
}

// The old logbook with QSOs of it chosen for printing.
void mitDruckliste(TdbProject *label, int jedes)
{
    TdbQSO log(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TdbQSO liste(label, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    int i = 0;
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++i)
        if (i % jedes == 0) {
            ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
        }
}

// A disk that fills up at any step of the logbook change: one German message that names the
// full disk, and the label, in the running program as stored, has the old logbook with its
// print list or the new one with an empty print list, also after the next start.
TEST_F(LogbuchBindungVoll, AFullDiskDuringTheChangeNeverLeavesTheNewLogbookBesideTheOldList)
{
    const QByteArray a = adif("OK1", 12), b = adif("G4", 7, true);
    const QStringList altCalls = sortiert(callsVon(a)), neuCalls = sortiert(callsVon(b));
    struct Fall
    {
        int schritt; // the disk is full from this step of the change on
        bool neu;    // the new logbook is taken
        const char *text;
    } faelle[] = {
        {0, false,
         "Logbuch nicht eingelesen: Das Logbuch konnte nicht eingelesen werden: Der "
         "Datenträger ist voll. Das bisherige Logbuch des Labels ist unverändert "
         "erhalten."},
        {1, false,
         "Logbuch nicht eingelesen: Das Logbuch konnte nicht eingelesen werden: Der "
         "Datenträger ist voll. Das bisherige Logbuch des Labels ist unverändert "
         "erhalten."},
        {2, true,
         "Logbuch eingelesen: 7 QSOs eingelesen. Der Datenträger ist voll: Die nicht "
         "mehr benötigten Tabellen des bisherigen Logbuchs werden später gelöscht."},
        {3, true,
         "Logbuch eingelesen: 7 QSOs eingelesen. Der Datenträger ist voll: Die nicht "
         "mehr benötigten Tabellen des bisherigen Logbuchs werden später gelöscht."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.schritt);
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
        mitDruckliste(label.get(), 2);
        const QStringList altListe = sortiert(druckliste(label.get()));
        ASSERT_EQ(altListe.size(), 6);
        const qint64 altesLog = gespeichertVon(label.get()).LBTabelle;
        QFile::remove(TLabelFkt::TabellenRestDatei());
        meldungen.clear();
        QStringList tabellenMeldungen;
        const auto alt = qddata::setDbMeldungHook(
            [&](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
        qdimport::NachWechselSchritt().set([&](int32_t s) {
            if (s == f.schritt)
                platte->voll = true;
        });
        const bool ok = importiere(label.get(), QStringLiteral("b.adi"), b);
        qdimport::NachWechselSchritt().set([](int32_t) {});
        qddata::setDbMeldungHook(alt);

        EXPECT_EQ(ok, f.neu);
        EXPECT_EQ(meldungen.join('|').toStdString(), std::string(f.text));
        EXPECT_EQ(tabellenMeldungen.join('|').toStdString(), "");
        // an old log that stayed (the disk full at its drop) is noted, so the next start drops
        // it even with no label left
        const bool bleibt =
            f.neu && tabellen(ToDatQSO::LogTabellenName(uint32_t(altesLog))).size() == 1;
        EXPECT_EQ(bleibt, f.schritt == 2);
        QFile notiz(TLabelFkt::TabellenRestDatei());
        EXPECT_EQ(notiz.open(QIODevice::ReadOnly) &&
                      QJsonDocument::fromJson(notiz.readAll())
                          .object()
                          .value(QLatin1String("logbuecher"))
                          .toArray()
                          .contains(altesLog),
                  bleibt);
        // while the disk is still full: the label object and the stored row agree
        for (const TLLogbuch &LL : {gespeichertVon(label.get()), [&] {
                                        TLLogbuch r;
                                        label->getLL_(r);
                                        return r;
                                    }()}) {
            EXPECT_EQ(int32_t(LL.LogbuchAnzahl), f.neu ? 7 : 12);
            if (f.neu) {
                EXPECT_EQ(int32_t(LL.QSOAnzahl), 0);
            }
        }
        EXPECT_EQ(sortiert(calls(label.get())), f.neu ? neuCalls : altCalls);
        EXPECT_EQ(sortiert(druckliste(label.get())), f.neu ? QStringList() : altListe);

        // room again; QSOs of the new logbook chosen before the change is finished stay
        platte->voll = false;
        if (f.neu)
            mitDruckliste(label.get(), 3);
        const QStringList gewaehlt = sortiert(druckliste(label.get()));
        ASSERT_EQ(gewaehlt.size(), f.neu ? 3 : 6);
        EXPECT_TRUE(TLogEinlesenFkt::Nachholen());
        EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        EXPECT_EQ(sortiert(calls(frisch.get())), f.neu ? neuCalls : altCalls);
        EXPECT_EQ(sortiert(druckliste(frisch.get())), gewaehlt);
        // one print list for the one label: the old one is gone with the old logbook
        QStringList listen;
        qdsql::Query q(tempDb());
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                "LIKE 'VEMPQSO\\_%' ESCAPE '\\';"));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            listen << QString::fromUtf8(q.value(0).bytes);
        }
        EXPECT_EQ(listen.size(), 1) << listen.join(' ').toStdString();
        label = std::move(frisch);
    }
}

// The change's journal cannot be written or cannot take its name (its last rename fails): one
// message names the cause in plain words, not the program's own file, and the old logbook
// with its print list stays.
TEST_F(LogbuchBindungVoll, AJournalThatCannotBeWrittenNamesTheCauseNotTheFile)
{
    const QByteArray a = adif("OK1", 12), b = adif("G4", 7, true);
    const struct
    {
        const char *name;
        int schreiben, umbenennen; // errno of that call; 0: it works
        const char *grund;
    } faelle[] = {
        {"Umbenennen EIO", 0, EIO, "Lese- oder Schreibfehler des Datenträgers"},
        {"Umbenennen ENOSPC", 0, ENOSPC, "Der Datenträger ist voll"},
        {"Schreiben EIO", EIO, 0, "Lese- oder Schreibfehler des Datenträgers"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
        mitDruckliste(label.get(), 2);
        const QStringList altListe = sortiert(druckliste(label.get()));
        ASSERT_EQ(altListe.size(), 6);
        meldungen.clear();
        auto &d = qddata::dateiSchreiben();
        const auto echtSchreiben = d.schreiben;
        const auto echtUmbenennen = d.umbenennen;
        auto w = d.schreiben.scoped([&](int fd, const char *p, int64_t n) -> int64_t {
            if (f.schreiben == 0)
                return echtSchreiben(fd, p, n);
            errno = f.schreiben;
            return -1;
        });
        auto u = d.umbenennen.scoped([&](const char *von, const char *nach) {
            if (f.umbenennen == 0)
                return echtUmbenennen(von, nach);
            errno = f.umbenennen;
            return -1;
        });
        EXPECT_FALSE(importiere(label.get(), QStringLiteral("b.adi"), b));
        EXPECT_EQ(meldungen.join('|').toStdString(),
                  std::string("Logbuch nicht eingelesen: Das Logbuch konnte nicht eingelesen "
                              "werden: ") +
                      f.grund + ". Das bisherige Logbuch des Labels ist unverändert erhalten.");
        EXPECT_EQ(sortiert(calls(label.get())), sortiert(callsVon(a)));
        EXPECT_EQ(sortiert(druckliste(label.get())), altListe);
        EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
    }
}

// Commits of the print lists' database, on every connection to it (also one opened anew).
int drucklistenCommits = 0;

int zaehleDrucklistenCommits(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    const char *datei = sqlite3_db_filename(db, "main");
    if (datei && QFileInfo(QString::fromUtf8(datei)).fileName() ==
                     ToSQLiteDriverListe::GetDateiName(eTreiberTabUserTemp))
        sqlite3_commit_hook(
            db, [](void *) { return ++drucklistenCommits, 0; }, nullptr);
    return SQLITE_OK;
}

// A new logbook empties the print list in one commit of its database, whether the list holds
// QSOs of the old logbook or none, and the new logbook brings other columns.
TEST_F(LogbuchBindung, ANewLogbookEmptiesThePrintListInOneCommit)
{
    for (const bool mitQsos : {true, false}) {
        SCOPED_TRACE(mitQsos);
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 12)));
        if (mitQsos)
            mitDruckliste(label.get(), 3);
        ASSERT_EQ(druckliste(label.get()).size(), mitQsos ? 4 : 0);
        ASSERT_TRUE(tempDb() && tempDb()->handle());
        drucklistenCommits = 0;
        const auto an = reinterpret_cast<void (*)()>(zaehleDrucklistenCommits);
        sqlite3_auto_extension(an);
        zaehleDrucklistenCommits(tempDb()->handle(), nullptr, nullptr);
        const bool ok = importiere(label.get(), QStringLiteral("b.adi"), adif("G4", 5, true));
        sqlite3_cancel_auto_extension(an);
        sqlite3_commit_hook(tempDb()->handle(), nullptr, nullptr);
        ASSERT_TRUE(ok);
        EXPECT_EQ(drucklistenCommits, 1);
        EXPECT_TRUE(druckliste(label.get()).isEmpty());
        EXPECT_EQ(int32_t(gespeichertVon(label.get()).QSOAnzahl), 0);
    }
}

// A journal naming a kind of row that does not exist is refused like a damaged one: it goes
// and nothing is touched.
TEST_F(LogbuchBindung, AJournalOfAnUnknownRowKindTouchesNothing)
{
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), adif("OK1", 12)));
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        int i = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++i)
            if (i % 3 != 1) {
                ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
            }
    }
    const QStringList liste = sortiert(druckliste(label.get()));
    ASSERT_EQ(liste.size(), 8);
    const TLLogbuch LL = gespeichertVon(label.get());
    const auto journal = [&](const QJsonValue &typ) {
        QFile f(TLogEinlesenFkt::JournalDatei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"typ", typ},
                                          {"label", int(label->autore())},
                                          {"gruppe", label->Gruppe()},
                                          {"name", label->Name()},
                                          {"logbuch", qint64(LL.LBTabelle)},
                                          {"druckliste", qint64(LL.QSOTabelle)}})
                    .toJson());
    };
    // kinds that would wrap round to a label's kind, and one that is not a number
    for (const QJsonValue &typ : {QJsonValue(int(eProjectLabel) + 256),
                                  QJsonValue(int(eProjectLabel) - 256), QJsonValue("3")}) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{typ}).toJson().toStdString());
        journal(typ);
        EXPECT_TRUE(TLogEinlesenFkt::Nachholen());
        EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
        EXPECT_EQ(sortiert(druckliste(label.get())), liste);
    }
    // the same journal with the label's kind finishes the change
    journal(QJsonValue(int(eProjectLabel)));
    EXPECT_TRUE(TLogEinlesenFkt::Nachholen());
    EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
    EXPECT_TRUE(druckliste(label.get()).isEmpty());
}

TEST_F(LogbuchBindung, AnImportedFrequencyShowsWithTheDecimalComma)
{
    ToSetupWeitere w = *oSetups->getWeitere();
    w.AnzNachkomma = 3;
    oSetups->setWeitere(w);
    const QByteArray log = "<CALL:5>G4ABC <QSO_DATE:8>20240312 <FREQ:6>14.180 <EOR>\n"
                           "<CALL:4>DL1A <QSO_DATE:8>20230105 <FREQ:5>7.031 <EOR>\n"
                           "<CALL:4>OK1B <QSO_DATE:8>20240101 <EOR>\n"
                           "<CALL:4>F5XY <QSO_DATE:8>20221224 <FREQ:3>20m <EOR>\n";
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("f.adi"), log));
    QStringList zeilen;
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
        zeilen << q.LbGet(2).trimmed() + QLatin1Char('|') +
                      QSOSpalten2Str(label.get(), q, eLbLog, true, QString(), nullptr, nullptr,
                                     ebrLayoutLang);
    zeilen.sort();
    ASSERT_EQ(zeilen.size(), 4);
    // a text that is no number stays as the file has it
    EXPECT_TRUE(zeilen[1].startsWith("F5XY|") && zeilen[1].contains(";20m;"))
        << zeilen[1].toStdString();
    zeilen.removeAt(1);
    EXPECT_TRUE(zeilen[0].startsWith("DL1A|") && zeilen[0].contains(" 7,031;"))
        << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].contains(" 14,180;")) << zeilen[1].toStdString();
    EXPECT_FALSE(zeilen[1].contains("14.180"));
    // a QSO without a frequency keeps its column empty
    EXPECT_TRUE(zeilen[2].startsWith("OK1B|") && !zeilen[2].contains(",000"))
        << zeilen[2].toStdString();

    // the selection grid: the file's frequency column is computed, in the same form
    TDatenQSOBrowCtrl c(33, nullptr, false, label.get(), nullptr, nullptr);
    c.EndeOhneAufraeumen = true;
    const TQSOKopf k = c.BaueKopf();
    EXPECT_TRUE(k.felder.contains(QStringLiteral(":FREQ.;"))) << k.felder.toStdString();
    TdbPrefix pref(ePrefix, eTreiberSQLite);
    QStringList werte;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
        werte << q.LbGet(2).trimmed() + QLatin1Char('|') +
                     c.DoBrowGetCalcField(QStringLiteral("FREQ."), q, pref, nullptr).trimmed();
    werte.sort();
    EXPECT_EQ(werte, (QStringList{"DL1A|7,031", "F5XY|20m", "G4ABC|14,180", "OK1B|"}));
}

// ---------------------------------------------------------------- killed runs

// Where the child kills itself: before the statement that follows the n-th statement that
// begins with the text.
struct Haltepunkt
{
    const char *was;
    const char *anfang;
    int n;
};

Haltepunkt haltepunkt;
int gesehen = 0;
bool toeten = false;

int spur(unsigned, void *, void *, void *x)
{
    const char *sql = static_cast<const char *>(x);
    if (!sql || sql[0] == '-')
        return 0;
    if (toeten)
        raise(SIGKILL);
    if (sqlite3_strnicmp(sql, haltepunkt.anfang, int(std::strlen(haltepunkt.anfang))) == 0 &&
        ++gesehen == haltepunkt.n)
        toeten = true;
    return 0;
}

int spurAn(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, spur, nullptr);
    return SQLITE_OK;
}

using SpurAn = int (*)(sqlite3 *, char **, const sqlite3_api_routines *);

// Imports neuDatei as ADIF into label in a child process whose connections all trace through
// an (vorher runs there first); true when the child was killed on the way, after checking
// that it ended one way or the other.
bool importiereImKind(TdbProject *label, const QString &neuDatei, SpurAn an,
                      const std::function<void()> &vorher, int32_t modus = kEinlesenDatei)
{
    const pid_t kind = fork();
    EXPECT_GE(kind, 0);
    if (kind < 0)
        return false;
    if (kind == 0) {
        vorher();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(an));
        for (int g = 0; g < TreiberTabelleGruppeAnzahl; ++g)
            if (qdsql::Connection *c = sqliteDriverListe().connection(enumTreiberTabelleGruppe(g)))
                if (c->handle())
                    an(c->handle(), nullptr, nullptr);
        importDienste().HoleDatei = [neuDatei] { return neuDatei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) { a.ImportFilterName = "ADIF"; };
        const bool ok = oImportFkt->EinlesenLogbuch(modus, false, label, {}, false);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(kind, &status, 0), kind);
    const bool tot = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(tot || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return tot;
}

TEST_F(LogbuchBindung, AKilledImportLeavesTheOldOrTheNewLogbookNeverEmptyOrMixed)
{
    const QByteArray alt = adif("OK1", 40), neu = adif("G4", 160, true);
    ASSERT_TRUE(importiere(label.get(), QStringLiteral("alt.adi"), alt));
    const QString neuDatei = schreibe(QStringLiteral("neu.adi"), neu);
    const QStringList altCalls = sortiert(callsVon(alt)), neuCalls = sortiert(callsVon(neu));

    const Haltepunkt punkte[] = {
        {"nach der Spaltenliste", "UPDATE", 1},
        {"nach dem Leeren", "DROP", 1},
        {"nach dem Leeren", "DELETE", 1},
        {"in den Zeilen", "INSERT", 60},
        {"in den Indexen", "CREATE INDEX", 6},
        {"in den Indexen", "CREATE INDEX", 9},
        {"am Commit", "COMMIT", 1},
        {"am Commit", "COMMIT", 2},
        {"am Commit", "COMMIT", 3},
        {"am Commit", "COMMIT", 4},
        {"am Commit", "COMMIT", 5},
        {"am Commit", "COMMIT", 6},
        {"am Commit", "COMMIT", 7},
        {"am Commit", "COMMIT", 8},
        {"am Commit", "COMMIT", 10},
        {"am Commit", "COMMIT", 12},
        {"nach dem Ende", "COMMIT", 1000},
    };
    int getoetet = 0, alteGefunden = 0, neueGefunden = 0;
    for (const Haltepunkt &p : punkte) {
        SCOPED_TRACE(std::string(p.was) + " " + p.anfang + " " + std::to_string(p.n));
        getoetet += importiereImKind(label.get(), neuDatei, spurAn, [&p] { haltepunkt = p; });

        // what the next start finds
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        TLLogbuch LL;
        frisch->getLL_(LL);
        const QStringList jetzt = sortiert(calls(frisch.get()));
        const bool qth = LL.QTHNr != 0;
        if (int32_t(LL.LogbuchAnzahl) == 40) {
            ++alteGefunden;
            EXPECT_EQ(jetzt, altCalls);
            EXPECT_FALSE(qth);
        } else {
            ++neueGefunden;
            EXPECT_EQ(int32_t(LL.LogbuchAnzahl), 160);
            EXPECT_EQ(jetzt, neuCalls);
            EXPECT_TRUE(qth);
        }
        // back to the old logbook for the next point
        label = std::move(frisch);
        if (int32_t(LL.LogbuchAnzahl) != 40) {
            ASSERT_TRUE(importiere(label.get(), QStringLiteral("alt.adi"), alt));
        }
    }
    // most points were reached before the run ended, on both sides of the last commit
    EXPECT_GE(getoetet, 6);
    EXPECT_GE(alteGefunden, 5);
    EXPECT_GE(neueGefunden, 1);
}

// Where the child kills itself during the logbook change: before the n-th statement once the
// change began, or after a step of it.
int swapZiel = 0;
int swapSchritt = -1;
int swapGesehen = 0;
bool swapZaehlen = false;

int swapSpur(unsigned, void *, void *, void *x)
{
    const char *sql = static_cast<const char *>(x);
    if (!sql || sql[0] == '-' || !swapZaehlen)
        return 0;
    if (++swapGesehen == swapZiel)
        raise(SIGKILL);
    return 0;
}

int swapSpurAn(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, swapSpur, nullptr);
    return SQLITE_OK;
}

TEST_F(LogbuchBindung, AKilledChangeLeavesOldLogbookWithOldPrintListOrNewWithAnEmptyOne)
{
    // both logs have the same columns: the print list's table fits the new logbook too
    const QByteArray alt = adif("OK1", 30), neu = adif("G4", 25);
    const QString neuDatei = schreibe(QStringLiteral("neu.adi"), neu);
    const QStringList altCalls = sortiert(callsVon(alt)), neuCalls = sortiert(callsVon(neu));
    // the old logbook with 20 of its QSOs chosen for printing
    const auto vorbereiten = [&] {
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("alt.adi"), alt));
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        int i = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++i) {
            if ((i * 7) % 30 < 20) {
                ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
            }
        }
    };
    vorbereiten();
    // a killed process loses nothing the system holds: the runs need no syncing to disk
    for (int g = 0; g < TreiberTabelleGruppeAnzahl; ++g)
        if (qdsql::Connection *c = sqliteDriverListe().connection(enumTreiberTabelleGruppe(g)))
            if (c->handle())
                c->exec(QStringLiteral("PRAGMA synchronous=OFF;"));
    const QStringList altListe = sortiert(druckliste(label.get()));
    ASSERT_EQ(altListe.size(), 20);

    // every step of the change, then every statement from its start until a run goes through
    QList<QPair<int, int>> punkte;
    for (int schritt = 0; schritt <= 5; ++schritt)
        punkte.append({schritt, 0});
    for (int n = 1; n <= 200; ++n)
        punkte.append({-1, n});
    int alteGefunden = 0, neueGefunden = 0, getoetet = 0;
    for (const auto &[schritt, n] : punkte) {
        SCOPED_TRACE("Schritt " + std::to_string(schritt) + " Anweisung " + std::to_string(n));
        const bool tot = importiereImKind(label.get(), neuDatei, swapSpurAn, [s = schritt, z = n] {
            swapZiel = z;
            swapSchritt = s;
            // the child ends with the run: the hook stays set
            qdimport::NachWechselSchritt().set([](int32_t s) {
                if (s == 0)
                    swapZaehlen = true;
                if (s == swapSchritt)
                    raise(SIGKILL);
            });
        });
        getoetet += tot ? 1 : 0;

        // the next start
        EXPECT_TRUE(TLogEinlesenFkt::Nachholen());
        EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        TLLogbuch LL;
        frisch->getLL_(LL);
        const bool neuesLog = int32_t(LL.LogbuchAnzahl) != 30;
        if (neuesLog) {
            ++neueGefunden;
            EXPECT_EQ(int32_t(LL.LogbuchAnzahl), 25);
            EXPECT_EQ(sortiert(calls(frisch.get())), neuCalls);
            EXPECT_TRUE(druckliste(frisch.get()).isEmpty());
            EXPECT_EQ(int32_t(LL.QSOAnzahl), 0);
        } else {
            ++alteGefunden;
            EXPECT_EQ(sortiert(calls(frisch.get())), altCalls);
            EXPECT_EQ(sortiert(druckliste(frisch.get())), altListe);
        }
        label = std::move(frisch);
        if (neuesLog)
            vorbereiten();
        if (!tot && n > 0)
            break;
    }
    // both sides of the commit were reached and the run went through in the end
    EXPECT_GE(getoetet, 10);
    EXPECT_GE(alteGefunden, 3);
    EXPECT_GE(neueGefunden, 3);
    EXPECT_LT(getoetet, int(punkte.size()));
}

// ---------------------------------------------------------------- re-read with new columns

// A re-read that adds a column while QSOs wait in the print list, on a disk that fills up at
// each step of the final save: the label as stored keeps its queued QSOs, under the old
// columns when the save failed and under the new ones when it went through, with one message.
TEST_F(LogbuchBindungVoll, AReReadWhoseFinalSaveFailsKeepsThePrintListOfTheStoredColumns)
{
    const QByteArray a = adif("OK1", 12), b = adif("OK1", 12, true);
    for (int schritt = 0; schritt <= 4; ++schritt) {
        SCOPED_TRACE(schritt);
        const bool neu = schritt >= 2;
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
        mitDruckliste(label.get(), 2);
        const QStringList altListe = sortiert(druckliste(label.get()));
        ASSERT_EQ(altListe.size(), 6);
        meldungen.clear();
        qdimport::NachWechselSchritt().set([&](int32_t s) {
            if (s == schritt)
                platte->voll = true;
        });
        const bool ok = liesNeu(label.get(), QStringLiteral("a.adi"), b);
        qdimport::NachWechselSchritt().set([](int32_t) {});
        platte->voll = false;

        EXPECT_EQ(ok, neu);
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Der Datenträger ist voll")))
            << meldungen[0].toStdString();
        if (!neu) {
            EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert erhalten")));
        }
        // the running program and the next start see the same label
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        for (TdbProject *l : {label.get(), frisch.get()}) {
            TLLogbuch LL;
            l->getLL_(LL);
            EXPECT_EQ(LL.QTHNr != 0, neu);
            EXPECT_EQ(sortiert(druckliste(l)), altListe);
        }
        label = std::move(frisch);
    }
}

// A re-read that adds a column, killed while the print list is put into the new columns and
// at every step of the final save: the next start finds the label with its queued QSOs, under
// the old columns or the new ones, and no journal.
TEST_F(LogbuchBindung, AKilledReReadKeepsThePrintListOfTheStoredColumns)
{
    const QByteArray a = adif("OK1", 12), b = adif("OK1", 12, true);
    for (int g = 0; g < TreiberTabelleGruppeAnzahl; ++g)
        if (qdsql::Connection *c = sqliteDriverListe().connection(enumTreiberTabelleGruppe(g)))
            if (c->handle())
                c->exec(QStringLiteral("PRAGMA synchronous=OFF;"));
    struct Punkt
    {
        int schritt; // a step of the final save, or -1
        int zeile;   // the row of the print list put back, or 0
    };
    QList<Punkt> punkte;
    for (int z = 1; z <= 6; ++z)
        punkte.append({-1, z});
    for (int s = 0; s <= 5; ++s)
        punkte.append({s, 0});
    int getoetet = 0, alteGefunden = 0, neueGefunden = 0;
    for (const Punkt &p : punkte) {
        SCOPED_TRACE("Schritt " + std::to_string(p.schritt) + " Zeile " + std::to_string(p.zeile));
        ASSERT_TRUE(importiere(label.get(), QStringLiteral("a.adi"), a));
        mitDruckliste(label.get(), 2);
        const QStringList altListe = sortiert(druckliste(label.get()));
        ASSERT_EQ(altListe.size(), 6);
        const QString datei = schreibe(QStringLiteral("a.adi"), b);
        getoetet += importiereImKind(
            label.get(), datei, spurAn,
            [p] {
                haltepunkt = {"Druckliste", "INSERT INTO VEMPQSO_", p.zeile == 0 ? -1 : p.zeile};
                qdimport::NachWechselSchritt().set([s = p.schritt](int32_t n) {
                    if (n == s)
                        raise(SIGKILL);
                });
            },
            kEinlesenNeu);

        // the next start
        EXPECT_TRUE(TLogEinlesenFkt::Nachholen());
        EXPECT_FALSE(QFile::exists(TLogEinlesenFkt::JournalDatei()));
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        TLLogbuch LL;
        frisch->getLL_(LL);
        (LL.QTHNr != 0 ? neueGefunden : alteGefunden) += 1;
        EXPECT_EQ(sortiert(druckliste(frisch.get())), altListe);
        label = std::move(frisch);
    }
    // both sides of the commit were reached
    EXPECT_GE(getoetet, 10);
    EXPECT_GE(alteGefunden, 7);
    EXPECT_GE(neueGefunden, 2);
}

} // namespace logbuchbindung_test
