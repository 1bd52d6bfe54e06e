// The print result list: lines and their ticks, QSL-sent marks, printed-log rows and the
// print list after confirming.
#include "print/LabelListeGedruckt.h"
#include "print/dbGedruckt.h"

#include "print/LabelListeGedrucktForm.h"

#include "label/formats/LabelBlattFkt.h"
#include "label/formats/SeitenRenderer.h"

#include "base/oDates.h"
#include "data/DatenUebernahme.h"
#include "data/SetupQd.h"
#include "data/dbBase_SqLite.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "qso/dbqso_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace listegedruckt_test {

using namespace qdtest;

namespace {

// Fixture for the print result tests. The helpers fill a label's logbook and print list, and
// others read the logbook, the print list and the printed log back through table objects of their
// own, so a test checks the tables rather than what the run under test reports. In the field
// numbers used here, 1 is the date, 2 the call and 13 the QSL-sent mark.
class ListeGedrucktTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        // The printed log is started ahead of the base fixture and stopped after it in TearDown,
        // so it is up for as long as the base's tables are in use.
        qdprint::startDatGedruckt();
        QSOTabelleTest::SetUp();
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        projekt->setLL(LL);
        ASSERT_TRUE(projekt->Change(eDBChangeStd));
        // A known proposal to start from. FailedWriteStoresNothingOfTheRunAndSaysSoOnce runs with
        // X and N and expects S and J back, so other start values here break that test.
        ToSetupQSL q = *oSetups->getQSL();
        q.LastQSLsentDruck = QLatin1Char('S');
        q.sQSLversendenDruck = QStringLiteral("J");
        oSetups->setQSL(q);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the base goes first while the printed log is still running.
        QSOTabelleTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    // n QSOs DL1AB, DL2AB, ... of 01.03.2024 on, as below.
    QStringList druckliste(int n)
    {
        QList<std::pair<QString, QString>> qsos;
        // The digit is put behind a fixed 0, so n may be at most 9: i = 4 gives DL5AB on
        // 05.03.2024, while i = 9 would give the date 010.03.2024.
        for (int i = 0; i < n; ++i)
            qsos.append(
                {QStringLiteral("DL%1AB").arg(i + 1), QStringLiteral("0%1.03.2024").arg(i + 1)});
        return druckliste(qsos);
    }

    // QSOs of these calls and dates in the logbook, all moved into the print list; answers
    // their keys.
    QStringList druckliste(const QList<std::pair<QString, QString>> &qsos)
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const auto &[call, datum] : qsos) {
            log.Clear();
            log.LbSet(2, call);
            log.LbSet(1, datum);
            log.LbSet(44, QStringLiteral("1200"));
            // QSL-sent starts as J. A QSO that a run leaves out must still show J afterwards,
            // while one that was confirmed shows the character handed to SetQSLs.
            log.LbSet(13, QStringLiteral("J"));
            log.LbSet(14, QStringLiteral("c"));
            log.LbSet(15, QStringLiteral("f"));
            log.LbSet(16, QStringLiteral("CW"));
            EXPECT_TRUE(log.Add(eDBAddStd, false));
        }
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        // The copying is bracketed by this call and NachbereitungCopyAddSQL, both given the same
        // source table. The keys are read after the closing call.
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            EXPECT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
        // The keys are read from the print list but also find the QSO in the logbook, which is how
        // qslSent uses them. They come in the order of key 1, so keys[0] belongs to the first row
        // of that walk.
        QStringList keys;
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            keys << liste.getHauptKeyStr();
        return keys;
    }

    // The calls still in the print list, in the order of key 1. After a run this shows which QSOs
    // were kept.
    QStringList drucklisteCalls()
    {
        QStringList r;
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            r << liste.LbGet(2);
        return r;
    }

    QString qslSent(const QString &key)
    {
        // A key that is not found gives a text that no mark can equal, so a missing QSO fails a
        // comparison instead of looking like an empty mark.
        TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        return log.FindWithHauptKeyStr(key) ? log.LbGet(13) : QStringLiteral("<fehlt>");
    }

    static int gedrucktZeilen()
    {
        // Opens the table anew on each call, so the count does not depend on an object that was
        // open during the run.
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        return t.Zaehle(QString(), QStringLiteral("*"));
    }

    // The printed-log rows as "call date", sorted.
    static QStringList gedrucktCallDatum()
    {
        QStringList r;
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.Call() + QLatin1Char(' ') + QString::number(t.QSODatum());
        // The row order depends on the order in which a run printed. Sorting takes that out, and
        // the expected lists are sorted in the same way before they are compared.
        r.sort();
        return r;
    }

    // A label on a log file of delimited lines "CALL;QSO_DATE;MODE;BAND", written in this
    // order, and a print list that the selection filled in the order of auswahl (0-based
    // logbook positions).
    std::unique_ptr<TdbProject> logdateiMitDruckliste(const QStringList &zeilen,
                                                      const QList<int> &auswahl)
    {
        auto p = fremdesProjekt(QStringLiteral("Logdatei"), qdqso::kDateiTypTrennLang);
        TLLogbuch LL;
        p->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        LL.ImportDatei.setStr(dir.path() + QStringLiteral("log.txt"));
        // The columns count from 1 and the call comes first, so in "DL1ABC;01.03.2024;CW;20m" the
        // date is column 2, the mode 3 and the band 4.
        LL.DatumNr = 2;
        LL.ModeNr = 3;
        LL.BandNr = 4;
        p->setLL(LL);
        EXPECT_TRUE(p->Change(eDBChangeStd));
        TdbQSO log(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const QString &z : zeilen) {
            const QByteArray b = z.toLatin1();
            auto r = std::make_unique<TLogbuchQd>();
            // The raw line goes into the record as Latin-1, one byte per character, and LBLaenge
            // carries its length. There is no length check here, so the test lines must fit into
            // LB.
            std::memcpy(r->LB, b.constData(), size_t(b.size()));
            r->LBLaenge = int32_t(b.size());
            log.Clear();
            log.setRec(*r);
            EXPECT_TRUE(log.Add(eDBAddStd, false));
        }
        // Turns positions into record numbers. The walk by key 1 has to meet the QSOs in the order
        // they were added, because auswahl counts in the order of zeilen.
        QList<int32_t> nummern;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
            nummern << log.getAutore();
        TdbQSO liste(p.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        for (int i : auswahl) {
            // FindeNr places the logbook on the QSO that CopyFrom then takes over. The rows of the
            // print list thus arise in the order of auswahl, whatever their order in the logbook.
            EXPECT_TRUE(log.FindeNr(nummern[i]));
            EXPECT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
        }
        return p;
    }

    // "call date" of the logbook QSO with this call and QSO_DATE, as the printed log keeps it.
    static QString logCallDatum(TdbProject *p, const QString &call, const QString &datum)
    {
        // The QSO is looked up by the text of its ADIF fields but answered through LbGet, with the
        // date turned into a number, since gedrucktCallDatum shows it that way too. The first
        // match is answered, so call and date together must be unique among a test's lines.
        TdbQSO log(p, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
            if (log.getADIFPrim(QStringLiteral("CALL")) == call &&
                log.getADIFPrim(QStringLiteral("QSO_DATE")) == datum)
                return log.LbGet(2) + QLatin1Char(' ') +
                       QString::number(
                           oDates().DateStringToDate(log.LbGet(1), QStringLiteral("dd.mm.yyyy")));
        return QStringLiteral("<fehlt>");
    }

    TLabelListeGedrucktFkt fkt;
};

// Builds what the result window hands back: the chosen lines without their leading tick character,
// so "+1)..." becomes "1)...". Lines not in nur are simply absent, and that is how SetQSLs learns
// they were unticked.
QStringList ohneMarke(const QStringList &ts, const QList<int> &nur)
{
    QStringList r;
    for (int i : nur)
        r << ts[i].mid(1);
    return r;
}

} // namespace

TEST_F(ListeGedrucktTest, UntickingTwoOfFiveMarksThreeAndKeepsTwo)
{
    // The dates rise with the calls, so the list by eKDatum has the same order as the keys, and
    // ts[i] belongs to keys[i].
    const QStringList keys = druckliste(5);
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    ASSERT_EQ(ts.size(), 5);
    for (const QString &z : ts)
        EXPECT_TRUE(z.startsWith(QLatin1Char('+'))) << z.toStdString();
    EXPECT_TRUE(ts[0].startsWith(QStringLiteral("+1)")));
    // KeyAusZeile is given the line with its tick character still in front and must find the key
    // all the same.
    EXPECT_EQ(TLabelListeGedrucktFkt::KeyAusZeile(ts[0]), keys[0]);

    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(
        ohneMarke(ts, {0, 2, 4}), projekt.get(), false, QLatin1Char('S'), QStringLiteral("J,A"));
    // The three counters agree here because each chosen QSO is in the logbook and has no printed
    // row yet. AlreadyPrintedQsoGetsNoSecondRowAndMissingQsoStays drives them apart.
    EXPECT_EQ(e.Markiert, 3);
    EXPECT_EQ(e.Protokolliert, 3);
    EXPECT_EQ(e.Entfernt, 3);
    EXPECT_TRUE(e.Fehler.isEmpty());
    EXPECT_EQ(gedrucktZeilen(), 3);
    EXPECT_EQ(drucklisteCalls(), (QStringList{QStringLiteral("DL2AB"), QStringLiteral("DL4AB")}));
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("S"));
    EXPECT_EQ(qslSent(keys[1]), QStringLiteral("J"));
    // The characters are kept as the next proposal.
    EXPECT_EQ(oSetups->getQSL()->sQSLversendenDruck, QStringLiteral("J,A"));
}

TEST_F(ListeGedrucktTest, WithoutAKeyTheListFollowsTheLabelsStoredSortKey)
{
    // Calls run against the dates.
    druckliste({{QStringLiteral("DL3AB"), QStringLiteral("01.03.2024")},
                {QStringLiteral("DL1AB"), QStringLiteral("02.03.2024")},
                {QStringLiteral("DL2AB"), QStringLiteral("03.03.2024")}});
    const QStringList nachDatum{QStringLiteral("DL3AB"), QStringLiteral("DL1AB"),
                                QStringLiteral("DL2AB")};
    const QStringList nachCall{QStringLiteral("DL1AB"), QStringLiteral("DL2AB"),
                               QStringLiteral("DL3AB")};
    // Stored keys 0 and 1 must both give the order of the dates, 2 the order of the calls. The two
    // orders differ in this data, so a list sorted the wrong way cannot pass.
    for (const auto &[schluessel, erwartet] :
         {std::pair{0, nachDatum}, std::pair{1, nachDatum}, std::pair{2, nachCall}}) {
        SCOPED_TRACE(schluessel);
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.QSOAktSchluessel = uint8_t(schluessel);
        projekt->setLL(LL);
        QStringList ts;
        // eKAll names no order of its own, so the sort key just stored in the label decides.
        fkt.ErstelleListe(projekt.get(), ts, eKAll, nullptr, false);
        QStringList calls;
        // Picks the call out of the line wherever it stands, so the test does not depend on the
        // line's layout.
        static const QRegularExpression call(QStringLiteral("DL\\dAB"));
        for (const QString &z : ts)
            calls << call.match(z).captured();
        EXPECT_EQ(calls, erwartet);
    }
}

TEST_F(ListeGedrucktTest, ALogFilesListFollowsThePrintOrderWhileNoSortIsChosen)
{
    // the selection moved the QSOs into the print list against the call order
    auto p = logdateiMitDruckliste({QStringLiteral("DL1AB;01.03.2024;CW;20m"),
                                    QStringLiteral("DL2AB;02.03.2024;CW;20m"),
                                    QStringLiteral("DL3AB;03.03.2024;CW;20m")},
                                   {2, 0, 1});
    // the print walked the list by the key of the page's first sort (the first column)
    bool neu = false;
    // Asks for the key that belongs to the first sort in the page's list, index 0, on the print
    // list table.
    const int32_t callKey = p->SortlistIndex2KeyNr(0, eLbQSO, neu, false, false, false);
    // 0 and 1 are the stored values that mean "no sort chosen" below. The sort's key must lie
    // above them, or the test could not tell the print order from the table's own.
    ASSERT_GE(callKey, 2);
    TLLogbuch LL;
    p->getLL_(LL);
    // With nothing chosen, the key used for printing resolves to that of the first sort.
    // ErstelleListe has to follow the same key, so that its lines run like the printed labels.
    ASSERT_EQ(qdprint::DruckSchluesselNr(LL, 0), callKey);
    const QStringList nachCall{QStringLiteral("DL1AB"), QStringLiteral("DL2AB"),
                               QStringLiteral("DL3AB")};
    // no sort chosen on the print page yet: the selection screen left the table's own key
    for (const int gespeichert : {0, 1}) {
        SCOPED_TRACE(gespeichert);
        p->getLL_(LL);
        LL.QSOAktSchluessel = uint8_t(gespeichert);
        p->setLL(LL);
        QStringList ts;
        fkt.ErstelleListe(p.get(), ts, eKAll, nullptr, true);
        QStringList calls;
        static const QRegularExpression call(QStringLiteral("DL\\dAB"));
        for (const QString &z : ts)
            calls << call.match(z).captured();
        // The rows were added as DL3AB, DL1AB, DL2AB. The order by call can therefore not come
        // from the order in which they were put in.
        EXPECT_EQ(calls, nachCall);
    }
}

TEST_F(ListeGedrucktTest, AlreadyPrintedQsoGetsNoSecondRowAndMissingQsoStays)
{
    const QStringList keys = druckliste(2);
    // The first QSO was printed before; the second is deleted from the logbook between
    // selection and confirmation.
    {
        // The block closes this logbook table before the list is built and the run starts.
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(log.FindWithHauptKeyStr(keys[0]));
        // Writes the printed row for the QSO the table stands on, so the lookup just above has to
        // succeed first.
        oPrintedFkt->AddGedruckt(projekt.get(), &log);
        ASSERT_EQ(gedrucktZeilen(), 1);
        ASSERT_TRUE(log.FindWithHauptKeyStr(keys[1]));
        ASSERT_TRUE(log.Loesche());
    }
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(ohneMarke(ts, {0, 1}), projekt.get(), false,
                                                      QLatin1Char('S'), QStringLiteral("J"));
    // DL1AB gets its mark although its printed row already existed, hence 1 marked and 0 logged.
    // DL2AB is gone from the logbook and counts in neither.
    EXPECT_EQ(e.Markiert, 1);
    EXPECT_EQ(e.Protokolliert, 0);
    EXPECT_EQ(gedrucktZeilen(), 1);
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("S"));
    ASSERT_EQ(e.Fehler.size(), 1);
    EXPECT_TRUE(e.Fehler[0].startsWith(QStringLiteral("DL2AB: nicht mehr im Logbuch")));
    // One QSO that cannot be found does not stop the run: DL1AB has left the print list, while
    // DL2AB stays there and is reported.
    EXPECT_EQ(drucklisteCalls(), QStringList{QStringLiteral("DL2AB")});
}

TEST_F(ListeGedrucktTest, OnlyLaidOutQsosStartTickedAndStoppedRunTicksNone)
{
    const QStringList keys = druckliste(4);
    QStringList ts;
    // The laid-out QSOs are given by key. With the second and third of four in the set, the tick
    // characters read "-++-".
    const QSet<QString> ausgelegt{keys[1], keys[2]};
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true, &ausgelegt);
    QString marken;
    for (const QString &z : ts)
        marken += z[0];
    EXPECT_EQ(marken, QStringLiteral("-++-"));
    // No set is passed this time, so the last flag being false is what leaves the lines unticked.
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, false);
    marken.clear();
    for (const QString &z : ts)
        marken += z[0];
    EXPECT_EQ(marken, QStringLiteral("----"));
}

TEST_F(ListeGedrucktTest, LogFileRunRecordsTheQsosThatWerePrintedAndSetsNoMark)
{
    // The logbook in file order; the print list in another order, one call on three dates.
    const QStringList zeilen = {
        QStringLiteral("DL1ABC;01.03.2024;CW;20m"), QStringLiteral("OK1XYZ;02.03.2024;SSB;40m"),
        QStringLiteral("DL1ABC;03.03.2024;CW;15m"), QStringLiteral("CT1ABC;04.03.2024;FT8;10m"),
        QStringLiteral("DL1ABC;05.03.2024;SSB;80m")};
    // The positions pick CT1ABC, OK1XYZ, DL1ABC of 5 March and DL1ABC of 3 March, in that order.
    // The first QSO, DL1ABC of 1 March, is not in the print list at all.
    auto p = logdateiMitDruckliste(zeilen, {3, 1, 4, 2});
    EXPECT_TRUE(TLabelListeGedrucktFkt::NurLogdatei(p.get()));
    QStringList ts;
    fkt.ErstelleListe(p.get(), ts, eKAll, nullptr, true);
    ASSERT_EQ(ts.size(), 4);
    // every line but the one of 3 March stays ticked
    QList<int> getickt;
    // The line to leave out is found by its date, because DL1ABC is in the list twice and the
    // position depends on the sort.
    for (int i = 0; i < ts.size(); ++i)
        if (!ts[i].contains(QStringLiteral("03.03.2024")))
            getickt << i;
    ASSERT_EQ(getickt.size(), 3);

    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(ohneMarke(ts, getickt), p.get(), false,
                                                      QLatin1Char('S'), QStringLiteral("J"));
    EXPECT_TRUE(e.Fehler.isEmpty()) << e.Fehler.join('\n').toStdString();
    EXPECT_TRUE(e.NurLogdatei);
    EXPECT_EQ(e.Markiert, 0); // a log file keeps its QSOs as they are
    EXPECT_EQ(e.Protokolliert, 3);
    EXPECT_EQ(e.Entfernt, 3);
    // The rows expected for the ticked lines. A row for DL1ABC of 1 March or 3 March would mean
    // that the run had taken another QSO with the same call.
    QStringList erwartet{logCallDatum(p.get(), "CT1ABC", "04.03.2024"),
                         logCallDatum(p.get(), "OK1XYZ", "02.03.2024"),
                         logCallDatum(p.get(), "DL1ABC", "05.03.2024")};
    erwartet.sort();
    // removeDuplicates answers how many entries it dropped. 0 shows that the three differ, so two
    // failed lookups, both "<fehlt>", cannot pass unnoticed.
    ASSERT_EQ(erwartet.removeDuplicates(), 0);
    EXPECT_FALSE(erwartet.contains(logCallDatum(p.get(), "DL1ABC", "03.03.2024")));
    EXPECT_EQ(gedrucktCallDatum(), erwartet);
    // The unticked QSO stays in the print list: the one of 3 March.
    TdbQSO liste(p.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    // Exactly one row may be left: the first one is checked for its date, and then there must be
    // no next.
    ASSERT_TRUE(liste.Erste(1, eDBLimitAll));
    EXPECT_EQ(liste.getADIFPrim(QStringLiteral("QSO_DATE")), QStringLiteral("03.03.2024"));
    EXPECT_FALSE(liste.Naechste(false, true));
}

TEST_F(ListeGedrucktTest, PrintListRowFindsTheLogbookQsoItWasCopiedFrom)
{
    const QStringList zeilen = {QStringLiteral("DL1ABC;01.03.2024;CW;20m"),
                                QStringLiteral("DL1ABC;03.03.2024;CW;15m"),
                                QStringLiteral("OK1XYZ;02.03.2024;SSB;40m")};
    // The print list holds OK1XYZ and then DL1ABC of 3 March, against the logbook order. A search
    // by call alone would stop at DL1ABC of 1 March.
    auto p = logdateiMitDruckliste(zeilen, {2, 1});
    TdbQSO liste(p.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    TdbQSO log(p.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    QStringList gefunden;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true)) {
        // On success log stands on the QSO it found, and its fields are read from there.
        ASSERT_TRUE(log.FindeLogbuchQSO(liste));
        gefunden << log.getADIFPrim(QStringLiteral("CALL")) + QLatin1Char(' ') +
                        log.getADIFPrim(QStringLiteral("QSO_DATE"));
    }
    EXPECT_EQ(gefunden, (QStringList{QStringLiteral("OK1XYZ 02.03.2024"),
                                     QStringLiteral("DL1ABC 03.03.2024")}));
}

TEST_F(ListeGedrucktTest, FailedWriteStoresNothingOfTheRunAndSaysSoOnce)
{
    druckliste(5);
    // The printed log refuses the second QSO of the run.
    QString datei;
    {
        // The table is opened just to learn the path of the database file. The block ends its use
        // before the separate connection below changes the schema.
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        ASSERT_TRUE(t.getDB() && t.getDB()->SqLiteTreiber);
        datei = t.getDB()->SqLiteTreiber->getConnection()->database();
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &db), SQLITE_OK);
    // The trigger is part of the database's schema, so it also applies to the connection the run
    // uses. DL2AB is the second of the three chosen QSOs, so DL1AB has already been handled when
    // the error comes and the run has something to undo.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER voll BEFORE INSERT ON PRINTED WHEN NEW.Call='DL2AB' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    // A changed proposal is taken back with the run, in memory and stored.
    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(ohneMarke(ts, {0, 1, 2}), projekt.get(),
                                                      false, QLatin1Char('X'), QStringLiteral("N"));
    EXPECT_EQ(oSetups->getQSL()->LastQSLsentDruck, QLatin1Char('S'));
    EXPECT_EQ(oSetups->getQSL()->sQSLversendenDruck, QStringLiteral("J"));
    {
        // Q is set in memory and the setups are then read again. S coming back shows what is
        // stored: neither the Q set here nor the X of the failed run.
        ToSetupQSL q = *oSetups->getQSL();
        q.LastQSLsentDruck = QLatin1Char('Q');
        oSetups->setQSL(q);
        Lesesetups(false);
        EXPECT_EQ(oSetups->getQSL()->LastQSLsentDruck, QLatin1Char('S'));
        EXPECT_EQ(oSetups->getQSL()->sQSLversendenDruck, QStringLiteral("J"));
    }
    EXPECT_EQ(e.Markiert, 0);
    EXPECT_EQ(e.Entfernt, 0);
    // One line for the whole run, naming the QSO that failed, the cause given by the database and
    // the fact that the print list stays as it is.
    ASSERT_EQ(e.Fehler.size(), 1);
    EXPECT_TRUE(e.Fehler[0].startsWith(QStringLiteral("DL2AB"))) << e.Fehler[0].toStdString();
    EXPECT_TRUE(e.Fehler[0].contains(QStringLiteral("disk full"))) << e.Fehler[0].toStdString();
    EXPECT_TRUE(e.Fehler[0].contains(QStringLiteral("Druckliste bleibt")))
        << e.Fehler[0].toStdString();
    EXPECT_EQ(gedrucktZeilen(), 0);
    EXPECT_EQ(drucklisteCalls().size(), 5);
    // No message of its own per write: the run's one line says it all.
    EXPECT_TRUE(meldungen.isEmpty() && dialoge.isEmpty())
        << (meldungen + dialoge).join('\n').toStdString();
    // DL1AB came before the failing QSO, so its mark is the one that would be left behind if the
    // run were not undone as a whole.
    TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
        EXPECT_EQ(log.LbGet(13), QStringLiteral("J")) << log.LbGet(2).toStdString();
}

// A run killed while it writes leaves nothing of it; killed between storing its databases
// or after it returned, all of it once the next start has finished it.
TEST_F(ListeGedrucktTest, KilledRunIsAllOrNothing)
{
    // The six QSOs serve all the cases in turn, and the lines in ts are built once. Each case
    // builds on what the ones before it left in the databases.
    druckliste(6);
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    struct Fall
    {
        int qso;         // killed after this QSO of the run was written (0: not)
        int gespeichert; // killed after this many of the three databases were stored (0: not)
        QList<int> auswahl;
        bool gilt;       // the run counts
    };
    // The first case leaves nothing behind, so the second may choose DL1AB and DL2AB again. After
    // that DL3AB and DL4AB follow, then DL5AB. DL6AB is not chosen in any case and stays in the
    // print list to the end.
    const Fall faelle[] = {
        {2, 0, {0, 1, 2}, false},
        {0, 1, {0, 1}, true},
        {0, 2, {2, 3}, true},
        {0, 0, {4}, true},
    };
    QStringList erledigt; // calls of the runs that count, so far
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << "QSO " << f.qso << ", gespeichert " << f.gespeichert);
        const QStringList gewaehlt = ohneMarke(ts, f.auswahl);
        QString offen;
        // SQLite connections must not be carried across a fork, so the databases are closed first.
        // The child and the parent each open them again for themselves.
        oDBFkt->Schliesse_Datenbanken(offen);
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            // The child leaves with _exit, so it does not go on into the rest of the test or run
            // the exit handlers inherited from the parent.
            if (!oDBFkt->Initialisiere_Datenbanken())
                _exit(2);
            auto nachQSO = qdprint::NachErgebnisQSO().scoped([&f](int32_t n) {
                // SIGKILL cannot be caught, so no destructor and no rollback code gets to run,
                // just as when the process is killed from outside.
                if (n == f.qso)
                    std::raise(SIGKILL);
            });
            auto nachDb = qdprint::NachErgebnisGespeichert().scoped([&f](int32_t n) {
                if (n == f.gespeichert)
                    std::raise(SIGKILL);
            });
            fkt.SetQSLs(gewaehlt, projekt.get(), false, QLatin1Char('S'), QStringLiteral("J"));
            // A run that got through ends the same way. The fourth case thus dies right after
            // SetQSLs returned, and the parent can expect SIGKILL from each child.
            std::raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The journal is left exactly when the run was stopped between its databases.
        EXPECT_EQ(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()), f.gespeichert > 0);
        // The next start.
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        QString fehler;
        // Finishes a run from its journal. It must also report success when there is no journal,
        // as after the first and fourth cases.
        EXPECT_TRUE(TLabelListeGedrucktFkt::Nachholen(&fehler)) << fehler.toStdString();
        EXPECT_FALSE(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()));
        // Line i belongs to the call with number i + 1: the choice {2, 3} adds DL3AB and DL4AB.
        if (f.gilt)
            for (int i : f.auswahl)
                erledigt << QStringLiteral("DL%1AB").arg(i + 1);
        erledigt.sort();

        QStringList markiert;
        // The marks, the printed log and the print list are compared with the same list of calls,
        // since a run stopped between its databases could leave them at odds.
        TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
            if (log.LbGet(13) == QStringLiteral("S"))
                markiert << log.LbGet(2);
        markiert.sort();
        EXPECT_EQ(markiert, erledigt);
        QStringList gedruckt;
        for (const QString &z : gedrucktCallDatum())
            gedruckt << z.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(gedruckt, erledigt); // one row each, also where a step ran twice
        QStringList inListe = drucklisteCalls();
        for (const QString &c : std::as_const(inListe))
            EXPECT_FALSE(erledigt.contains(c)) << c.toStdString();
        // Each QSO is either done or still in the print list, so none was lost. After the last
        // case this is 1 + 5.
        EXPECT_EQ(inListe.size() + erledigt.size(), 6);
    }
}

TEST_F(ListeGedrucktTest, ReplayingTheJournalTwiceKeepsOneRowPerPrintedQso)
{
    // Calls and codes as a logbook may hold them: longer than the printed log keeps, with
    // trailing blanks or tabs, with characters Windows-1252 lacks; codes that are a tab, a blank
    // or none.
    const struct
    {
        const char *call;
        char modec, bandc;
    } schritte[] = {
        {"DL1ABC/P/MM/QRP", 'c', 'f'},           // 15 characters
        {"VK9ABCDEFGH/PORTABLE/MMXY", 'c', 'f'}, // 25 characters
        {"OE3XYZ ", 'c', 'f'},
        {"SP5ŁЖZ", 'c', 'f'},
        {"RÄ☃/ABCDEFGHIJKLMNOPQ", 'c', 'f'},
        {"DL3AB\t", 'c', 'f'},
        {"DL4AB \t \t", 'c', 'f'},
        {"DL5AB", '\t', 'f'},
        {"DL6AB", 'c', '\t'},
        {"DL7AB", '\t', '\t'},
        {"DL8AB", ' ', 'f'},
        {"DL9AB", 'c', '\0'},
        {"", 'c', 'f'}, // a QSO without call
        {"\t", 'c', 'g'},
        {" ", 'c', 'h'},
    };
    // The journal is written by hand with its "log" and "liste" parts empty, so replaying it
    // concerns just the printed rows.
    QJsonArray gedruckt;
    for (const auto &s : schritte)
        gedruckt.append(QJsonObject{{QStringLiteral("call"), QString::fromUtf8(s.call)},
                                    {QStringLiteral("mode"), QStringLiteral("CW")},
                                    {QStringLiteral("modec"), int(s.modec)},
                                    {QStringLiteral("bandc"), int(s.bandc)},
                                    {QStringLiteral("datum"), QStringLiteral("03.02.2024")}});
    // The label is described by type, number, group and name, all taken from the fixture's own
    // label.
    const QJsonObject journal{{QStringLiteral("typ"), int(projekt->GetTyp())},
                              {QStringLiteral("label"), int(projekt->autore())},
                              {QStringLiteral("gruppe"), projekt->Gruppe()},
                              {QStringLiteral("name"), projekt->Name()},
                              {QStringLiteral("log"), QJsonArray()},
                              {QStringLiteral("gedruckt"), gedruckt},
                              {QStringLiteral("liste"), QJsonArray()}};
    // Both passes write the same journal and replay it. The second finds the rows of the first, so
    // the count of 15 must not grow even for calls that the table holds in a changed form.
    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        QFile f(TLabelListeGedrucktFkt::JournalDatei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(journal).toJson());
        f.close();
        QString fehler;
        EXPECT_TRUE(TLabelListeGedrucktFkt::Nachholen(&fehler)) << fehler.toStdString();
        EXPECT_FALSE(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()));
        // The three QSOs whose call is empty, a tab or a blank have the band codes f, g and h.
        // They therefore remain three rows even where their calls count as equal.
        EXPECT_EQ(gedrucktZeilen(), int(std::size(schritte)));
        for (const auto &s : schritte) {
            // Each QSO is found as the logbook gives it, and only under its own codes.
            const QString call = QString::fromUtf8(s.call);
            EXPECT_TRUE(oPrintedFkt->Bereitsgedruckt(call, s.modec, s.bandc))
                << call.toStdString() << " " << int(s.modec) << "/" << int(s.bandc);
            // x and y are not among the codes above. These checks rule out that the matching of
            // odd calls and codes became so loose that a foreign code is accepted.
            EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(call, 'x', s.bandc)) << call.toStdString();
            EXPECT_FALSE(oPrintedFkt->Bereitsgedruckt(call, s.modec, 'y')) << call.toStdString();
        }
    }
}

// "Ergebnis des Drucks" confirmed while the disk fails as the run's journal is written (its
// write, its sync, its rename into place): one German box that names the cause, none of the
// system's own text nor the journal's name; nothing is stored and the list comes back.
TEST_F(ListeGedrucktTest, AJournalThatCannotBeWrittenIsOneGermanMessage)
{
    druckliste(3);
    const QStringList vorher = drucklisteCalls();
    // Each case lets exactly one of the three steps fail and the others work, so each step is seen
    // failing on its own.
    const struct
    {
        const char *name;
        int schreiben, sync, umbenennen; // errno of that call; 0: it works
        const char *grund;
    } faelle[] = {
        {"Schreiben EIO", EIO, 0, 0, "(Lese- oder Schreibfehler des Datenträgers)"},
        {"Schreiben ENOSPC", ENOSPC, 0, 0, "(der Datenträger ist voll)"},
        {"Sync EIO", 0, EIO, 0, "(Lese- oder Schreibfehler des Datenträgers)"},
        {"Umbenennen EIO", 0, 0, EIO, "(Lese- oder Schreibfehler des Datenträgers)"},
        {"Umbenennen ENOSPC", 0, 0, ENOSPC, "(der Datenträger ist voll)"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto &d = qddata::dateiSchreiben();
        // The real functions are copied before they are replaced. A replacement that called
        // d.schreiben itself would end up in itself again.
        const auto echtSchreiben = d.schreiben;
        const auto echtSync = d.sync;
        const auto echtUmbenennen = d.umbenennen;
        auto w = d.schreiben.scoped([&](int fd, const char *p, int64_t n) -> int64_t {
            if (f.schreiben == 0)
                return echtSchreiben(fd, p, n);
            // Fails the way the system call does, with errno set and -1 returned, so the cause in
            // the message has to be drawn from errno.
            errno = f.schreiben;
            return -1;
        });
        auto y = d.sync.scoped([&](int fd) {
            if (f.sync == 0)
                return echtSync(fd);
            errno = f.sync;
            return -1;
        });
        auto u = d.umbenennen.scoped([&](const char *von, const char *nach) {
            if (f.umbenennen == 0)
                return echtUmbenennen(von, nach);
            errno = f.umbenennen;
            return -1;
        });
        // Messages may arrive by three ways: this hook and the fixture's meldungen and dialoge.
        // They are added up below, so a second box by any of them fails the test.
        QStringList boxen;
        auto melde =
            qdlabel::LabelFehler().scoped([&](const QString &, const QString &t) { boxen << t; });
        int gezeigt = 0;
        // Takes the place of the result window. The first time it confirms with all the lines
        // ticked, and the second time it cancels, which ends Execute with false.
        auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &R) {
            if (++gezeigt > 1)
                return false;
            for (const QString &z : R.liste_ts)
                R.liste_ts_ergebnis << z.mid(1);
            return true;
        });
        TLabelListeGedrucktCtrl ctrl;
        ctrl.init(nullptr, projekt.get(), nullptr, eKAll, true);
        EXPECT_FALSE(ctrl.Execute());
        // The second showing is the proof that the list came back after the failed write. Without
        // the cancel there, the same failure would repeat.
        EXPECT_EQ(gezeigt, 2);
        const QStringList alle = boxen + meldungen + dialoge;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(QString::fromUtf8(f.grund))) << qPrintable(alle[0]);
        // Pieces of the system's own texts and of the journal's name. The comparison ignores case,
        // so "Journal" would be caught as well.
        for (const char *roh : {"Input/output", "Kein freier", "No space", "journal"})
            EXPECT_FALSE(alle[0].contains(QLatin1String(roh), Qt::CaseInsensitive))
                << roh << ": " << qPrintable(alle[0]);
        EXPECT_EQ(drucklisteCalls(), vorher);
        EXPECT_EQ(gedrucktZeilen(), 0);
        EXPECT_FALSE(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()));
        // The fixture gathers its messages over the whole test, while each case expects exactly
        // one, so they are emptied before the next.
        meldungen.clear();
        dialoge.clear();
    }
}

TEST_F(ListeGedrucktTest, ResultWindowOnALogFileSaysNoMarkIsSet)
{
    auto p = logdateiMitDruckliste({QStringLiteral("DL1ABC;01.03.2024;CW;20m")}, {0});
    bool nurLogdatei = false;
    // Fills a real form from the record but does not show it. isHidden tells whether a widget was
    // hidden on purpose, so it works here, whereas isVisible would be false for all of them.
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &R) {
        // The value is carried out through a local variable, so that the test can check it after
        // Execute has returned.
        nurLogdatei = R.nurLogdatei;
        TLabelListeGedrucktForm f(nullptr);
        f.DatenInForm(R);
        EXPECT_EQ(f.lNurLogdatei->isHidden(), !R.nurLogdatei);
        EXPECT_EQ(f.kopfQSL->isHidden(), R.nurLogdatei);
        EXPECT_EQ(f.esetzen->isHidden(), R.nurLogdatei);
        EXPECT_TRUE(f.lNurLogdatei->text().contains(QStringLiteral("Logdatei")));
        // Cancels, so that Execute answers false and no result is confirmed.
        return false;
    });
    TLabelListeGedrucktCtrl ctrl;
    ctrl.init(nullptr, p.get(), nullptr, eKAll, true);
    EXPECT_FALSE(ctrl.Execute());
    EXPECT_TRUE(nurLogdatei);
    // A family logbook keeps its QSL-sent fields.
    ctrl.init(nullptr, projekt.get(), nullptr, eKAll, true);
    ctrl.Execute();
    EXPECT_FALSE(nurLogdatei);
}

} // namespace listegedruckt_test
