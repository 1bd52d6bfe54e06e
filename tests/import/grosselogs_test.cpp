// Log files far larger than what they hold: a file beyond the largest log size or one that is
// mostly holes is refused with one message before any reader takes it into memory, and the
// label keeps its log.
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "import/importfixture.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace grosselogs_test {

using namespace qdtest;

namespace {

const QByteArray kCabrillo = "START-OF-LOG: 3.0\nCALLSIGN: DK0XX\n"
                             "QSO: 14025 CW 2026-03-01 1205 DK0XX 599 001 OE3XYZ 599 017\n"
                             "QSO: 7010 CW 2026-03-02 1210 DK0XX 599 002 DK2AB 579 033\n"
                             "QSO: 7010 CW 2026-03-03 1215 DK0XX 599 003 DL1ABC 599 044\n";
const QByteArray kAdif = "<CALL:6>OE3XYZ<QSO_DATE:8>20260301<EOR>\n"
                         "<CALL:5>DK2AB<QSO_DATE:8>20260302<EOR>\n"
                         "<CALL:6>DL1ABC<QSO_DATE:8>20260303<EOR>\n";

class GrosseLogs : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        neuesLabel();
        importDienste().HoleDatei = [this] { return datei; };
        importDienste().LogSucheDatei = [this](TAssiRec_ &a, bool) {
            ++erkannt;
            a.ImportFilterName = art;
        };
    }

    int32_t imLog() const
    {
        int32_t n = 0;
        TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(eKAll, eDBLimitAll); ok; ok = q.Naechste(true, true))
            ++n;
        return n;
    }

    // The file grown to groesse bytes by a hole after what it holds: no byte more on the disk.
    void mitLoch(int64_t groesse) const
    {
        QFile f(datei);
        ASSERT_TRUE(f.resize(groesse));
    }

    QString datei, art;
    int erkannt = 0;
};

} // namespace

// The log read again after its file became mostly holes (a truncate to a larger size): one
// message that the file is damaged, naming it; the three QSOs stay as they were read. A real
// log of more than a megabyte is read.
TEST_F(GrosseLogs, AFileOfHolesIsRefusedOnAReReadAndTheLogStays)
{
    struct Fall
    {
        const char *name, *art;
        QByteArray inhalt;
    } const faelle[] = {
        {"contest.log", "CABRILLO", kCabrillo + "END-OF-LOG:\n"},
        // a header of two megabytes: written data, no holes
        {"log.adi", "ADIF", "Export " + QByteArray(2 << 20, 'x') + "\n<EOH>\n" + kAdif},
    };
    int nr = 1;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        label = neuesProjekt(
            QStringLiteral("Label%1").arg(++nr), [](TLLogbuch &) {}, eProjectLabel);
        datei = schreibe(QLatin1String(f.name), f.inhalt);
        art = QLatin1String(f.art);
        meldungen.clear();
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false))
            << meldungen.join('|').toStdString();
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        ASSERT_EQ(imLog(), 3);
        ASSERT_NO_FATAL_FAILURE(mitLoch(int64_t(256) << 20));

        meldungen.clear();
        EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));

        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("ist beschädigt")) &&
                    meldungen[0].contains(QDir::toNativeSeparators(datei)) &&
                    meldungen[0].contains(QStringLiteral("unverändert erhalten")))
            << meldungen[0].toStdString();
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        EXPECT_EQ(imLog(), 3);
        EXPECT_EQ(int32_t{gespeichert().LogbuchAnzahl}, 3); // packed field, by value
    }
}

// A file just over the largest log size, chosen as a new log and read again: one message
// naming both sizes; nothing of it is read, not even to tell its kind.
TEST_F(GrosseLogs, AFileOverTheLargestSizeIsRefusedBeforeAnythingReadsIt)
{
    const QString groesse = QString::number(qdimport::kGroessteLogdatei >> 20);
    datei = schreibe(QStringLiteral("log.adi"), kAdif);
    art = QStringLiteral("ADIF");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    ASSERT_NO_FATAL_FAILURE(mitLoch(qdimport::kGroessteLogdatei + 1));
    const int vorher = erkannt;

    for (const int32_t modus : {kEinlesenNeu, kEinlesenDatei}) {
        SCOPED_TRACE(modus);
        meldungen.clear();
        EXPECT_FALSE(oImportFkt->EinlesenLogbuch(modus, false, label.get(), {}, false));
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("zu groß")) &&
                    meldungen[0].contains(QStringLiteral("bis %1 MB").arg(groesse)) &&
                    meldungen[0].contains(QDir::toNativeSeparators(datei)))
            << meldungen[0].toStdString();
        EXPECT_EQ(erkannt, vorher);
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        EXPECT_EQ(imLog(), 3);
    }
}

// A contest log of 60 000 lines read again: while its lines are read the run says how far it
// is, and Abbrechen there ends the run with the label's three QSOs unchanged.
TEST_F(GrosseLogs, ALargeContestLogShowsHowFarItIsReadAndCanBeCancelledThere)
{
    datei = schreibe(QStringLiteral("contest.log"), kCabrillo + "END-OF-LOG:\n");
    art = QStringLiteral("CABRILLO");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    QByteArray gross = kCabrillo;
    for (int i = 0; i < 60000; ++i)
        gross += "QSO: 7010 CW 2026-03-04 1215 DK0XX 599 " + QByteArray::number(i) +
                 " DL1ABC 599 044\n";
    datei = schreibe(QStringLiteral("contest.log"), gross + "END-OF-LOG:\n");

    QList<int32_t> stellen;
    int32_t gesamt = 0;
    const PFortschrittEinlesenLB fortschritt =
        [&](enumEinlesenLBFortschritt m, int32_t a, int32_t g, const QString &s, bool &abbruch) {
            if (s != QStringLiteral("Lese Datei ..."))
                return;
            if (m == eEinlesenLBFStart)
                gesamt = g;
            else if (m == eEinlesenLBFProgress)
                stellen << a;
            abbruch = stellen.size() == 2;
        };
    meldungen.clear();
    EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), fortschritt, false));

    EXPECT_EQ(gesamt, int32_t(QFileInfo(datei).size() >> 10));
    ASSERT_EQ(stellen.size(), 2);
    EXPECT_LT(0, stellen[0]);
    EXPECT_LT(stellen[0], stellen[1]);
    EXPECT_LT(stellen[1], gesamt);
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("abgebrochen"))) << meldungen[0].toStdString();
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    EXPECT_EQ(imLog(), 3);
}

} // namespace grosselogs_test
