// A label's print list against its ADIF log read again: the copies take the log's present
// values, and each logbook QSO stands in the print list once.
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "data/dbSelect.h"
#include "import/importfixture.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "label/formats/SeitenRenderer.h"
#include "data/dbBase_SqLite.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"

#include "label/formats/LabelBlattFkt.h"
#include "support/volldisk.h"

#include <QApplication>
#include <QtEndian>
#include <cstring>
#include <sqlite3.h>

namespace druckliste_abgleich_test {

using namespace qdtest;

namespace {

const char *const kCalls[] = {"OK1XYZ", "DL1ABC", "CT1ABC", "G4XYZ",  "F5AAA", "SM5QQ",
                              "EA3ZZ",  "ON4BB",  "PA0CC",  "DL7QRS", "I2BBB", "SP9ZZZ"};
// QSOs moved before the log is read again (by their place in the first file); the log then
// corrects the report of the second.
constexpr int kGewaehlt[] = {2, 4, 7};
constexpr int kKorrigiert = 4;

QByteArray feld(const char *tag, const QByteArray &v)
{
    return '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
}

QByteArray qso(int i, bool korrigiert)
{
    const int j = (i * 7) % 12;
    return feld("CALL", kCalls[i]) +
           feld("QSO_DATE", "2021" + QByteArray::number(1 + j % 9).rightJustified(2, '0') +
                                QByteArray::number(1 + (j * 5) % 28).rightJustified(2, '0')) +
           feld("TIME_ON", QByteArray::number((j * 13) % 24).rightJustified(2, '0') +
                               QByteArray::number((j * 17) % 60).rightJustified(2, '0')) +
           feld("BAND", i % 2 ? "20M" : "40M") + feld("MODE", i % 3 ? "CW" : "FT8") +
           feld("RST_RCVD",
                korrigiert && i == kKorrigiert ? "57" : "-" + QByteArray::number(i + 1)) +
           "<EOR>\n";
}

// The first log: 12 QSOs in neither call, date nor time order.
QByteArray ersterStand()
{
    QByteArray r = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 12; ++i)
        r += qso(i, false);
    return r;
}

// The log as it is read again: another order, a corrected report, three new QSOs among them.
QByteArray gewachsen()
{
    QByteArray r = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    static const char *neu[] = {"JA1AAA", "VK2BBB", "W1CCC"};
    for (int k = 0; k < 12; ++k) {
        r += qso((k * 5 + 3) % 12, true);
        if (k % 4 == 2)
            r += feld("CALL", neu[k / 4]) + feld("QSO_DATE", "20220303") +
                 feld("TIME_ON", QByteArray::number(1100 + k)) + feld("BAND", "15M") +
                 feld("MODE", "SSB") + feld("RST_RCVD", "59") + "<EOR>\n";
    }
    return r;
}

class DrucklisteAbgleich : public ImportTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        ImportTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
        neuesLabel();
        datei = schreibe(QStringLiteral("log.adi"), ersterStand());
        importDienste().HoleDatei = [this] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    }
    void TearDown() override
    {
        screen.reset();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        ImportTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    Tauswahlqso &oeffne()
    {
        screen.reset();
        screen = std::make_unique<Tauswahlqso>(nullptr, label.get(), false, nullptr);
        screen->Bereitsabfrage = false;
        return *screen;
    }

    // Moves the chosen QSOs into the print list.
    void waehle()
    {
        Tauswahlqso &s = oeffne();
        int n = 0;
        for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok;
             ok = s.dbQSOL->Naechste(false, true), ++n) {
            if (std::find(std::begin(kGewaehlt), std::end(kGewaehlt), n) != std::end(kGewaehlt)) {
                ASSERT_EQ(s.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
            }
        }
        screen.reset();
    }

    // Reads the log again from the file, now with this content.
    void liesNeu(const QByteArray &inhalt)
    {
        ASSERT_TRUE(QFile::remove(datei));
        ASSERT_EQ(schreibe(QStringLiteral("log.adi"), inhalt), datei);
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    }

    QString datei;
    std::unique_ptr<Tauswahlqso> screen;
};

// The used part of a record's field block.
QByteArray felder(const TLogbuchQd &r)
{
    int n = qdqso::kLBGroesse;
    while (n > 1 && r.LB[n - 1] == 0)
        --n;
    return QByteArray(r.LB, n);
}

} // namespace

TEST_F(DrucklisteAbgleich, ReadingTheLogAgainGivesTheCopiesItsValuesAndEachQsoOnce)
{
    {
        Tauswahlqso &s = oeffne();
        int n = 0;
        for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok;
             ok = s.dbQSOL->Naechste(false, true), ++n) {
            if (std::find(std::begin(kGewaehlt), std::end(kGewaehlt), n) != std::end(kGewaehlt)) {
                EXPECT_EQ(s.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
            }
        }
        ASSERT_EQ(s.anzahlDruckliste(), 3);
    }
    screen.reset();
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_EQ(schreibe(QStringLiteral("log.adi"), gewachsen()), datei);
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    // Opening the selection matches the copies to the QSOs of the log read again.
    Tauswahlqso &s = oeffne();
    ASSERT_EQ(s.anzahlLogbuch(), 15);
    QStringList calls;
    {
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
            const TLogbuchQd kopie = liste.getRecVx3();
            calls << liste.LbGet(2);
            ASSERT_TRUE(log.FindeNr(kopie.LogNr)) << qPrintable(liste.LbGet(2));
            EXPECT_EQ(log.LbGet(2), liste.LbGet(2));
            EXPECT_EQ(felder(log.getRecVx3()), felder(kopie)) << qPrintable(liste.LbGet(2));
        }
    }
    calls.sort();
    QStringList erwartet;
    for (int i : kGewaehlt)
        erwartet << QLatin1String(kCalls[i]);
    erwartet.sort();
    EXPECT_EQ(calls, erwartet);

    // Everything moved: the three stay once, the rest joins them.
    int uebernommen = 0, doppelt = 0;
    std::vector<int> refs;
    for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok; ok = s.dbQSOL->Naechste(false, true))
        refs.push_back(s.dbQSOL->getWorkRefNr());
    for (int ref : refs) {
        ASSERT_TRUE(s.dbQSOL->reloadRef(ref));
        const auto e = s.UebernehmeQSO(nullptr);
        uebernommen += e == qdprint::UebernahmeErgebnis::Uebernommen;
        doppelt += e == qdprint::UebernahmeErgebnis::Doppelt;
    }
    EXPECT_EQ(uebernommen, 12);
    EXPECT_EQ(doppelt, 3);
    EXPECT_EQ(s.anzahlDruckliste(), 15);
}

TEST_F(DrucklisteAbgleich, ASecondCopyOfOneQsoLeavesTheListAndAQsoGoneFromTheLogStays)
{
    // Two copies of one QSO, as an older print list may hold them, and one of a QSO the log
    // read again no longer has.
    {
        Tauswahlqso &s = oeffne();
        ASSERT_TRUE(s.dbQSOL->Erste(1, eDBLimitAll));
        ASSERT_TRUE(qdprint::auswahlQSODienste().Kopiere(*s.dbQSOR, *s.dbQSOL));
        ASSERT_TRUE(qdprint::auswahlQSODienste().Kopiere(*s.dbQSOR, *s.dbQSOL));
        ASSERT_TRUE(s.dbQSOL->Naechste(false, true));
        ASSERT_TRUE(qdprint::auswahlQSODienste().Kopiere(*s.dbQSOR, *s.dbQSOL));
        ASSERT_EQ(s.anzahlDruckliste(), 3);
    }
    screen.reset();
    // The second QSO of the file is gone.
    QByteArray ohne = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 12; ++i)
        if (i != 1)
            ohne += qso(i, false);
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_EQ(schreibe(QStringLiteral("log.adi"), ohne), datei);
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
    EXPECT_EQ(e.Entfernt, 1);
    TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    QStringList calls;
    QList<int32_t> nummern;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
        calls << liste.LbGet(2);
        nummern << int32_t(liste.getRecVx3().LogNr); // a copy: the field is packed
    }
    calls.sort();
    QStringList erwartet{QLatin1String(kCalls[0]), QLatin1String(kCalls[1])};
    erwartet.sort();
    EXPECT_EQ(calls, erwartet);
    // The QSO the log lost names no logbook QSO any more.
    EXPECT_EQ(nummern.count(0), 1);
}

// Two QSOs with one station in one minute on one band and mode: equal in everything the match
// looks at, yet two cards.
QByteArray zwillinge(bool umgestellt)
{
    QByteArray r = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    const auto q = [](const char *call, const char *datum, const char *rst) {
        return feld("CALL", call) + feld("QSO_DATE", datum) + feld("TIME_ON", "1207") +
               feld("BAND", "20M") +
               feld("MODE", "CW") + feld("RST_RCVD", rst) + "<EOR>\n";
    };
    const QByteArray a = q("DL1ABC", "20210505", "559"), b = q("DL1ABC", "20210505", "579"),
                     c = q("OK1XYZ", "20210404", "599");
    return r + (umgestellt ? c + b + a : a + c + b);
}

TEST_F(DrucklisteAbgleich, QsosOfEqualIdentityKeepARowEachAcrossAReading)
{
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_EQ(schreibe(QStringLiteral("log.adi"), zwillinge(false)), datei);
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    {
        Tauswahlqso &s = oeffne();
        ASSERT_EQ(s.anzahlLogbuch(), 3);
        int uebernommen = 0;
        for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok; ok = s.dbQSOL->Naechste(false, true))
            uebernommen += s.UebernehmeQSO(nullptr) == qdprint::UebernahmeErgebnis::Uebernommen;
        EXPECT_EQ(uebernommen, 3);
        ASSERT_EQ(s.anzahlDruckliste(), 3);
    }
    screen.reset();
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_EQ(schreibe(QStringLiteral("log.adi"), zwillinge(true)), datei);
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
    EXPECT_EQ(e.Entfernt, 0);
    TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    QSet<int32_t> nummern; // three rows, three logbook QSOs, each row with its QSO's values
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
        const TLogbuchQd kopie = liste.getRecVx3();
        nummern.insert(int32_t(kopie.LogNr)); // a copy: the field is packed
        ASSERT_TRUE(log.FindeNr(kopie.LogNr));
        EXPECT_EQ(felder(log.getRecVx3()), felder(kopie));
    }
    EXPECT_EQ(nummern.size(), 3);

    // Moved again, each of the three is already there.
    Tauswahlqso &s = oeffne();
    int doppelt = 0;
    for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok; ok = s.dbQSOL->Naechste(false, true))
        doppelt += s.UebernehmeQSO(nullptr) == qdprint::UebernahmeErgebnis::Doppelt;
    EXPECT_EQ(doppelt, 3);
    EXPECT_EQ(s.anzahlDruckliste(), 3);
}

// Logs with QSOs that lack a call, or every field the match looks at: each keeps its one row
// at every opening of the selection, and across a reading of the log in another order.
TEST_F(DrucklisteAbgleich, QsosWithoutCallKeepTheirRowAtEveryOpening)
{
    const auto ohneCall = [](const char *datum, const char *zeit, const char *name) {
        return feld("QSO_DATE", datum) + feld("TIME_ON", zeit) + feld("BAND", "20M") +
               feld("MODE", "CW") + feld("NAME", name) + "<EOR>\n";
    };
    const QByteArray mitCall = feld("CALL", "DL1ABC") + feld("QSO_DATE", "20210505") +
                               feld("TIME_ON", "1207") + feld("BAND", "20M") + feld("MODE", "CW") +
                               "<EOR>\n";
    const QByteArray x = ohneCall("20210606", "0815", "Otto"),
                     y = ohneCall("20210707", "0916", "Emil"),
                     // Neither call, date, time, band nor mode: known by its fields alone.
        nurName1 = feld("NAME", "Hans") + "<EOR>\n", nurName2 = feld("NAME", "Karl") + "<EOR>\n";
    const struct
    {
        const char *fall;
        QByteArray erst, dann; // the log, and as it is read again (empty: not read again)
    } faelle[] = {
        {"ein QSO ohne Call", mitCall + x, {}},
        {"ohne Call, neu gelesen", mitCall + x, x + mitCall},
        {"zwei ohne Call, neu gelesen", x + mitCall + y, y + x + mitCall},
        {"nur ein Name, neu gelesen", nurName1 + mitCall + nurName2, nurName2 + nurName1 + mitCall},
    };
    const QByteArray kopf = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    const auto lies = [&](const QByteArray &inhalt) {
        ASSERT_TRUE(QFile::remove(datei));
        ASSERT_EQ(schreibe(QStringLiteral("log.adi"), kopf + inhalt), datei);
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    };
    // Opens the selection and moves every QSO of the log; neu counts those not there before.
    const auto allesUebernehmen = [&](int &neu) {
        Tauswahlqso &s = oeffne();
        neu = 0;
        std::vector<int> refs;
        for (bool ok = s.dbQSOL->Erste(1, eDBLimitAll); ok; ok = s.dbQSOL->Naechste(false, true))
            refs.push_back(s.dbQSOL->getWorkRefNr());
        for (int ref : refs) {
            ASSERT_TRUE(s.dbQSOL->reloadRef(ref));
            neu += s.UebernehmeQSO(nullptr) == qdprint::UebernahmeErgebnis::Uebernommen;
        }
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        lies(f.erst);
        {
            TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
            ASSERT_TRUE(liste.LeereTabelle(false));
        }
        const int n = int(f.erst.count("<EOR>"));
        int neu = 0;
        allesUebernehmen(neu);
        ASSERT_EQ(neu, n);
        if (!f.dann.isEmpty()) {
            screen.reset();
            lies(f.dann);
        }
        for (int mal = 0; mal < 2; ++mal) {
            allesUebernehmen(neu);
            EXPECT_EQ(neu, 0) << mal;
            EXPECT_EQ(screen->anzahlDruckliste(), n) << mal;
        }
        // Each row names its own logbook QSO and holds its values.
        screen.reset();
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        QSet<int32_t> nummern;
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
            const TLogbuchQd kopie = liste.getRecVx3();
            nummern.insert(int32_t(kopie.LogNr));
            ASSERT_TRUE(log.FindeNr(kopie.LogNr));
            EXPECT_EQ(felder(log.getRecVx3()), felder(kopie));
        }
        EXPECT_EQ(nummern.size(), n);
        EXPECT_FALSE(nummern.contains(0));
    }
}

// The match writes in one transaction: a failure on the way leaves every row as it was and is
// told once; without it the whole match is one commit of the list's database.
TEST_F(DrucklisteAbgleich, TheMatchIsOneTransactionAllOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(waehle());
    ASSERT_NO_FATAL_FAILURE(liesNeu(gewachsen()));

    QString db, tabelle;
    int letzte = 0; // the row the match writes last
    {
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(liste.getDB() && liste.getDB()->SqLiteTreiber);
        db = liste.getDB()->SqLiteTreiber->getConnection()->database();
        tabelle = liste.getDB()->SqLiteTreiber->getTabelleName();
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            letzte = liste.getWorkRefNr();
    }
    const auto fuehre = [&](const QByteArray &sql) {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    // The rows as stored, and the file's change counter (one step per stored transaction).
    const auto stand = [&] {
        QByteArray r;
        sqlite3 *h = nullptr;
        sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, ("SELECT * FROM " + tabelle + " ORDER BY hrowID").toUtf8(), -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                r += QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                sqlite3_column_bytes(st, i)) +
                     '|';
        sqlite3_finalize(st);
        sqlite3_close(h);
        return r;
    };
    const auto zaehler = [&] {
        QFile f(db);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray k = f.read(28);
        return k.size() < 28 ? 0u : qFromBigEndian<quint32>(k.constData() + 24);
    };

    fuehre("CREATE TRIGGER voll BEFORE UPDATE ON " + tabelle.toUtf8() + " WHEN NEW.hrowID=" +
           QByteArray::number(letzte) + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    const QByteArray vorher = stand();
    QStringList fehler;
    {
        auto melde = qdlabel::LabelFehler().scoped(
            [&](const QString &u, const QString &t) { fehler << u + QStringLiteral(": ") + t; });
        const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
        EXPECT_EQ(e.Aktualisiert, 0);
        // the engine's own words stay out of the message
        EXPECT_EQ(e.Fehler, QStringLiteral("Die Druckliste konnte nicht mit dem Logbuch "
                                           "abgeglichen werden (die Datenbank hat einen Fehler "
                                           "gemeldet); sie bleibt, wie sie war."));
    }
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(fehler.size(), 1) << fehler.join('\n').toStdString();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    fuehre("DROP TRIGGER voll;");
    const quint32 vor = zaehler();
    const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
    EXPECT_TRUE(e.Fehler.isEmpty()) << e.Fehler.toStdString();
    EXPECT_EQ(e.Aktualisiert, int(std::size(kGewaehlt)));
    EXPECT_NE(stand(), vorher);
    EXPECT_EQ(zaehler() - vor, 1u);
}

// Second copies removed by the match: one commit of the list's database and one store of the
// label row with the new count, whatever their number. A failure at the last removal leaves
// every byte of both databases as it was.
TEST_F(DrucklisteAbgleich, RemovedCopiesAreOneCommitPerDatabaseAndAFailureChangesNoByte)
{
    {
        Tauswahlqso &s = oeffne();
        ASSERT_TRUE(s.dbQSOL->Erste(1, eDBLimitAll));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(qdprint::auswahlQSODienste().Kopiere(*s.dbQSOR, *s.dbQSOL));
        ASSERT_TRUE(s.dbQSOL->Naechste(false, true));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(qdprint::auswahlQSODienste().Kopiere(*s.dbQSOR, *s.dbQSOL));
        ASSERT_EQ(s.anzahlDruckliste(), 5);
    }
    screen.reset();
    const auto gespeicherteAnzahl = [&] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindWithHauptKeyStr(label->getHauptKeyStr()));
        return l.QSOAnzahl();
    };
    ASSERT_EQ(gespeicherteAnzahl(), 5);

    QString listenDb, tabelle;
    {
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(liste.getDB() && liste.getDB()->SqLiteTreiber);
        listenDb = liste.getDB()->SqLiteTreiber->getConnection()->database();
        tabelle = liste.getDB()->SqLiteTreiber->getTabelleName();
    }
    ASSERT_TRUE(label->getDB() && label->getDB()->SqLiteTreiber);
    const QString labelDb = label->getDB()->SqLiteTreiber->getConnection()->database();
    ASSERT_NE(listenDb, labelDb);
    const auto fuehre = [&](const QByteArray &sql) {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(listenDb).constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    const auto inhalt = [](const QString &datei) {
        QFile f(datei);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(datei);
        return f.readAll();
    };
    // The file's change counter: one step per stored transaction.
    const auto commits = [&](const QString &datei) {
        const QByteArray k = inhalt(datei).left(28);
        return k.size() < 28 ? 0u : qFromBigEndian<quint32>(k.constData() + 24);
    };

    // The third removal, the match's last write, fails.
    fuehre("CREATE TABLE geloescht(x); CREATE TRIGGER voll BEFORE DELETE ON " + tabelle.toUtf8() +
           " BEGIN INSERT INTO geloescht VALUES(1); SELECT RAISE(ABORT, 'disk full') WHERE "
           "(SELECT COUNT(*) FROM geloescht) >= 3; END;");
    const QByteArray listeVorher = inhalt(listenDb), labelVorher = inhalt(labelDb);
    {
        QStringList fehler;
        auto melde = qdlabel::LabelFehler().scoped(
            [&](const QString &u, const QString &t) { fehler << u + QStringLiteral(": ") + t; });
        const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
        EXPECT_EQ(e.Entfernt, 0);
        EXPECT_FALSE(e.Fehler.isEmpty());
        EXPECT_EQ(fehler.size(), 1) << fehler.join('\n').toStdString();
    }
    EXPECT_TRUE(inhalt(listenDb) == listeVorher);
    EXPECT_TRUE(inhalt(labelDb) == labelVorher);
    EXPECT_FALSE(QFile::exists(listenDb + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(labelDb + QStringLiteral("-journal")));
    EXPECT_EQ(label->QSOAnzahl(), 5);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    fuehre("DROP TRIGGER voll; DROP TABLE geloescht;");
    const quint32 listeVor = commits(listenDb), labelVor = commits(labelDb);
    const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
    EXPECT_TRUE(e.Fehler.isEmpty()) << e.Fehler.toStdString();
    EXPECT_EQ(e.Entfernt, 3);
    EXPECT_EQ(commits(listenDb) - listeVor, 1u);
    EXPECT_EQ(commits(labelDb) - labelVor, 1u);
    EXPECT_EQ(gespeicherteAnzahl(), 2);
    TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    int zeilen = 0;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
        ++zeilen;
    EXPECT_EQ(zeilen, 2);
}

// The list's database on a disk that fails at a chosen write of the match: one German sentence
// that names the cause, without the engine's words, and the list as it was.
class DrucklisteAbgleichPlatte : public qdtest::AufVollerPlatte<DrucklisteAbgleich>
{
};

TEST_F(DrucklisteAbgleichPlatte, AFailingDiskIsToldInOneGermanSentenceWithoutTheEngineText)
{
    ASSERT_NO_FATAL_FAILURE(waehle());
    ASSERT_NO_FATAL_FAILURE(liesNeu(gewachsen()));
    const auto liste = [&] {
        QList<QByteArray> r;
        TdbQSO t(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << felder(t.getRecVx3());
        return r;
    };
    const QList<QByteArray> vorher = liste();
    {
        // how many writes a match that succeeds makes: the last of them is its commit's
        platte->schreibzugriffe = 0;
        platte->vollAb = 1000000;
        const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
        ASSERT_TRUE(e.Fehler.isEmpty()) << e.Fehler.toStdString();
    }
    const long schreiben = platte->schreibzugriffe;
    platte->vollAb = -1;
    ASSERT_GE(schreiben, 2);
    // back to the list before the match: the first log matched, then the grown one read
    ASSERT_NO_FATAL_FAILURE(liesNeu(ersterStand()));
    ASSERT_TRUE(qdprint::DrucklisteAbgleichen(*label).Fehler.isEmpty());
    ASSERT_NO_FATAL_FAILURE(liesNeu(gewachsen()));
    ASSERT_EQ(liste(), vorher);
    struct Fall
    {
        const char *was;
        int fehler;
        long ab; // the failing write; 0 and below: counted back from the match's last
        const char *grund;
    };
    const Fall faelle[] = {
        {"a full disk at the first write", SQLITE_FULL, 1, "der Datenträger ist voll"},
        {"a full disk at the commit's last write", SQLITE_FULL, 0, "der Datenträger ist voll"},
        {"a full disk before the commit's last write", SQLITE_FULL, -1, "der Datenträger ist voll"},
        {"a failing disk at the first write", SQLITE_IOERR_WRITE, 1,
         "Lese- oder Schreibfehler des Datenträgers"},
        {"a failing disk at the commit's last write", SQLITE_IOERR_WRITE, 0,
         "Lese- oder Schreibfehler des Datenträgers"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        TableLayerTest::meldungen.clear();
        dialoge.clear();
        QStringList fehler;
        {
            auto melde = qdlabel::LabelFehler().scoped([&](const QString &u, const QString &t) {
                fehler << u + QStringLiteral(": ") + t;
            });
            platte->fehler = f.fehler;
            platte->schreibzugriffe = 0;
            platte->vollAb = f.ab > 0 ? f.ab : schreiben + f.ab;
            const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
            platte->vollAb = -1;
            platte->voll = false;
            EXPECT_EQ(e.Aktualisiert, 0);
            EXPECT_EQ(e.Fehler, QStringLiteral("Die Druckliste konnte nicht mit dem Logbuch "
                                               "abgeglichen werden (%1); sie bleibt, wie sie war.")
                                    .arg(QString::fromUtf8(f.grund)));
        }
        const QStringList alle = fehler + TableLayerTest::meldungen + dialoge;
        EXPECT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
        EXPECT_EQ(liste(), vorher);
    }
    platte->fehler = SQLITE_FULL;
    const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*label);
    EXPECT_TRUE(e.Fehler.isEmpty()) << e.Fehler.toStdString();
    EXPECT_EQ(e.Aktualisiert, int(std::size(kGewaehlt)));
    EXPECT_NE(liste(), vorher);
}

TEST(DruckSchluessel, KeyNumberIsThePlaceOfTheSortColumnInTheKeyList)
{
    TLLogbuch LL{};
    const uint8_t liste[] = {3, 1, 2, 7};
    std::memcpy(LL._QSOSchluessel, liste, sizeof liste);
    const struct
    {
        int32_t sortindex, schluessel;
    } faelle[] = {{0, 3}, {1, 4}, {2, 2}, {6, 5}, {3, 0}, {-1, 0}};
    for (const auto &f : faelle)
        EXPECT_EQ(qdprint::DruckSchluesselNr(LL, f.sortindex), f.schluessel) << f.sortindex;
}

// The call of a queued QSO corrected in the logging program and the log read again: the row
// keeps its old values (the log no longer holds that QSO), and opening the selection tells so
// once, with the count and the old call; the next opening says nothing more.
TEST_F(DrucklisteAbgleich, AQueuedQsoWhoseKeyTheLogChangedIsToldOnceWithItsCall)
{
    ASSERT_NO_FATAL_FAILURE(waehle());
    QByteArray korrigiert = ersterStand();
    const QByteArray alt = feld("CALL", kCalls[kKorrigiert]);
    ASSERT_TRUE(korrigiert.contains(alt));
    korrigiert.replace(alt, feld("CALL", "F5AAB"));
    ASSERT_NO_FATAL_FAILURE(liesNeu(korrigiert));
    QStringList hinweise;
    auto melde =
        qdlabel::LabelMeldung().scoped([&](const QString &, const QString &t) { hinweise << t; });
    auto fehler = qdlabel::LabelFehler().scoped(
        [&](const QString &, const QString &t) { ADD_FAILURE() << qPrintable(t); });
    EXPECT_EQ(oeffne().anzahlDruckliste(), 3);
    ASSERT_EQ(hinweise.size(), 1) << qPrintable(hinweise.join('\n'));
    EXPECT_TRUE(hinweise[0].startsWith(QStringLiteral("1 QSO der Druckliste steht nicht mehr im "
                                                      "Logbuch (F5AAA)")))
        << qPrintable(hinweise[0]);
    hinweise.clear();
    EXPECT_EQ(oeffne().anzahlDruckliste(), 3);
    EXPECT_TRUE(hinweise.isEmpty()) << qPrintable(hinweise.join('\n'));
}

} // namespace druckliste_abgleich_test
