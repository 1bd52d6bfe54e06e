// The QSO selection over an ADIF log that holds one QSO twice: the second copy is asked for
// once, and a QSO already in the print list is asked nothing, printed before or not.
#include "print/LabelListeGedruckt.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "browse/qvBrow.h"
#include "data/dbSelect.h"
#include "import/importfixture.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace auswahlqso_zwilling_test {

using namespace qdtest;

namespace {

QByteArray feld(const char *tag, const QByteArray &v)
{
    return '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
}

QByteArray qso(const QByteArray &call, const QByteArray &datum, const QByteArray &zeit)
{
    return (call.isEmpty() ? QByteArray() : feld("CALL", call)) + feld("QSO_DATE", datum) +
           feld("TIME_ON", zeit) + feld("BAND", "20M") + feld("MODE", "CW") + "<EOR>\n";
}

class AuswahlZwilling : public ImportTest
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

    // Reads the log file into the label, as "Logbuch zuordnen" does.
    void liesEin(const QByteArray &inhalt)
    {
        const QString datei =
            schreibe(QStringLiteral("log.adi"), "Test <ADIF_VER:5>3.1.4 <EOH>\n" + inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    }

    // The selection shown, its logbook list standing on a row.
    Tauswahlqso &oeffne()
    {
        screen.reset();
        screen = std::make_unique<Tauswahlqso>(nullptr, label.get(), false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        int ref = 0;
        QElapsedTimer uhr;
        uhr.start();
        while (!screen->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(screen->BrowLinks->GetRef(ref));
        return *screen;
    }

    // The calls of the print list as stored.
    QStringList druckliste()
    {
        QStringList r;
        TdbQSO t(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.LbGet(2);
        r.sort();
        return r;
    }

    std::unique_ptr<Tauswahlqso> screen;
};

// Answers the questions in turn (an unexpected one with No) and keeps their texts.
struct Antworten
{
    QStringList fragen, antworten;
    ModalAnswer antwort{[this](TqvForm &f) {
        auto *l = f.findChild<QLabel *>(QStringLiteral("Label2"));
        fragen << (l ? l->text() : QString());
        const QString a =
            antworten.isEmpty() ? QStringLiteral("BitBtnNein") : antworten.takeFirst();
        f.findChild<QAbstractButton *>(a)->click();
    }};
};

} // namespace

// All QSOs marked and moved: the QSO written twice in the file is asked for once; No keeps one
// row of it, Yes takes both.
TEST_F(AuswahlZwilling, AQsoTwiceInTheLogIsAskedForOnceAndNoKeepsOneRow)
{
    ASSERT_NO_FATAL_FAILURE(
        liesEin(qso("DL1ABC", "20240503", "1234") + qso("OK1XY", "20240504", "0815") +
                qso("DL1ABC", "20240503", "1234") + qso("G4ABC", "20240505", "2200")));
    const QString zwilling =
        QStringLiteral("Ein QSO mit gleichem Rufzeichen, Datum, Uhrzeit, "
                       "Band und Mode steht bereits in der Druckliste (DL1ABC/");
    const struct
    {
        const char *antwort;
        QStringList liste;
        int nochmals; // questions when all are moved once more
    } faelle[] = {
        {"BitBtnNein", {"DL1ABC", "G4ABC", "OK1XY"}, 2},
        {"BitBtnJa", {"DL1ABC", "DL1ABC", "G4ABC", "OK1XY"}, 1},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.antwort);
        Tauswahlqso &s = oeffne();
        {
            Antworten a;
            a.antworten = {QStringLiteral("BitBtnJa"), QLatin1String(f.antwort)};
            s.btnAlleAuswaehlen->click();
            s.btnLinksRechts->click();
            ASSERT_EQ(a.fragen.size(), 2) << a.fragen.join('\n').toStdString();
            EXPECT_EQ(a.fragen[0], QStringLiteral("4 selektierte Datensätze übernehmen?"));
            EXPECT_TRUE(a.fragen[1].startsWith(zwilling)) << a.fragen[1].toStdString();
            EXPECT_TRUE(a.fragen[1].endsWith(QStringLiteral("). Trotzdem übernehmen?")))
                << a.fragen[1].toStdString();
        }
        EXPECT_EQ(druckliste(), f.liste);
        EXPECT_EQ(s.lAnzahlRechts->text(), QString::number(f.liste.size()));
        // moved again: the QSOs in the list ask nothing, a copy left out is asked for again
        {
            Antworten a;
            a.antworten = {QStringLiteral("BitBtnJa"), QStringLiteral("BitBtnNein")};
            s.btnAlleAuswaehlen->click();
            s.btnLinksRechts->click();
            ASSERT_EQ(a.fragen.size(), f.nochmals) << a.fragen.join('\n').toStdString();
            for (const QString &t : a.fragen.mid(1)) {
                EXPECT_TRUE(t.startsWith(zwilling)) << t.toStdString();
            }
        }
        EXPECT_EQ(druckliste(), f.liste);
        {
            Antworten a;
            a.antworten = {QStringLiteral("BitBtnJa")};
            s.btnRechtsLeeren->click();
        }
        ASSERT_TRUE(druckliste().isEmpty());
    }
}

// A QSO without call printed before and moved back asks whether to print it again; moved once
// more while it stands in the list, it asks nothing.
TEST_F(AuswahlZwilling, AQsoInTheListIsNotAskedWhetherItWasPrintedBefore)
{
    ASSERT_NO_FATAL_FAILURE(liesEin(qso("", "20240501", "1200")));
    {
        Tauswahlqso &s = oeffne();
        Antworten a;
        s.btnLinksRechts->click();
        EXPECT_TRUE(a.fragen.isEmpty()) << a.fragen.join('\n').toStdString();
    }
    screen.reset();
    ASSERT_EQ(druckliste(), QStringList{QString()});
    // printed: the result list marks it, it leaves the print list
    TLabelListeGedrucktFkt fkt;
    QStringList ts;
    fkt.ErstelleListe(label.get(), ts, eKDatum, nullptr, true);
    ASSERT_EQ(ts.size(), 1);
    const TLabelListeGedrucktErgebnis e =
        fkt.SetQSLs({ts[0].mid(1)}, label.get(), false, QLatin1Char('S'), QStringLiteral("J"));
    ASSERT_EQ(e.Protokolliert, 1);
    ASSERT_TRUE(druckliste().isEmpty());

    Tauswahlqso &s = oeffne();
    {
        Antworten a;
        a.antworten = {QStringLiteral("BitBtnJa"), QStringLiteral("BitBtnNein")};
        s.btnLinksRechts->click();
        ASSERT_EQ(a.fragen.size(), 2) << a.fragen.join('\n').toStdString();
        EXPECT_TRUE(a.fragen[0].endsWith(QStringLiteral("Trotzdem drucken?")));
        EXPECT_EQ(a.fragen[1], QStringLiteral("Test auf bereits gedruckte QSO abbrechen?"));
    }
    EXPECT_EQ(druckliste(), QStringList{QString()});
    {
        Antworten a;
        s.btnLinksRechts->click();
        EXPECT_TRUE(a.fragen.isEmpty()) << a.fragen.join('\n').toStdString();
    }
    EXPECT_EQ(druckliste(), QStringList{QString()});
    EXPECT_TRUE(s.Bereitsabfrage);
}

} // namespace auswahlqso_zwilling_test
