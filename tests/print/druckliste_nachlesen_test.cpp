// A log read again while some of its QSOs wait in the label's print list: the waiting copies
// take the log's present values when the log gains fields or its fields grow wider, and a copy
// whose QSO the log no longer holds keeps its values in its fields.
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "data/dbSelect.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "import/importfixture.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/QSOSchluessel.h"
#include "qso/dbQSO.h"
#include "support/volldisk.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace druckliste_nachlesen_test {

using namespace qdtest;

namespace {

struct Feld
{
    const char *name;
    char typ;
    uint8_t breite;
};

// A dBase file with the fields and records given.
QByteArray dbase(const QList<Feld> &felder, const QList<QStringList> &saetze)
{
    uint16_t satz = 1;
    for (const Feld &f : felder)
        satz += f.breite;
    QByteArray d(32, '\0');
    d[0] = 3;
    const int32_t anzahl = int32_t(saetze.size());
    const uint16_t kopf = uint16_t(32 + 32 * felder.size() + 1);
    std::memcpy(d.data() + 4, &anzahl, 4);
    std::memcpy(d.data() + 8, &kopf, 2);
    std::memcpy(d.data() + 10, &satz, 2);
    for (const Feld &f : felder) {
        QByteArray b(32, '\0');
        std::memcpy(b.data(), f.name, std::strlen(f.name));
        b[11] = f.typ;
        b[16] = char(f.breite);
        d += b;
    }
    d += '\r';
    for (const QStringList &werte : saetze) {
        d += ' ';
        for (int i = 0; i < felder.size(); ++i)
            d += werte.value(i).toLatin1().leftJustified(felder[i].breite, ' ', true);
    }
    return d + '\x1a';
}

struct Fall
{
    const char *name, *art;
    QByteArray vorher, nachher;
    int gone = -1;
};

// A log of each kind whose re-read adds columns (among them the mode, which tells QSOs apart)
// and widens others; gone names the queued QSO the new log no longer holds as it was.
QList<Fall> faelle()
{
    const QByteArray cabrillo = "START-OF-LOG: 3.0\nCALLSIGN: DK0XX\n"
                                "QSO: 14025 CW 2026-03-01 1205 DK0XX 599 001 OE3XYZ 599 017\n"
                                "QSO: 7010 CW 2026-03-02 1210 DK0XX 599 002 DK2AB 579 033\n";
    return {
        // a wider CALL and BEM, a new field in front of BEM
        {"log.dbf", "",
         dbase({{"DATUM", 'D', 8}, {"CALL", 'C', 8}, {"BEM", 'C', 6}},
               {{"20260301", "OE3XYZ", "one"}, {"20260302", "DK2AB", "hi"}}),
         dbase({{"DATUM", 'D', 8},
                {"CALL", 'C', 14},
                {"QTH", 'C', 12},
                {"MODE", 'C', 4},
                {"BEM", 'C', 30}},
               {{"20260301", "OE3XYZ", "Wien", "CW", "one corrected later"},
                {"20260302", "DK2AB", "Bonn", "SSB", "hi"},
                {"20260304", "DL/OE3XYZ/P", "Brocken", "FT8", "on the summit"}})},
        {"log.adi", "ADIF",
         "<CALL:6>OE3XYZ<QSO_DATE:8>20260301<COMMENT:3>one<EOR>\n"
         "<CALL:5>DK2AB<QSO_DATE:8>20260302<COMMENT:2>hi<EOR>\n",
         "<CALL:6>OE3XYZ<QSO_DATE:8>20260301<COMMENT:19>one corrected later<QTH:4>Wien"
         "<MODE:2>CW<EOR>\n"
         "<CALL:5>DK2AB<QSO_DATE:8>20260303<COMMENT:2>hi<MODE:2>CW<EOR>\n",
         1},
        // an exchange part no QSO had before
        {"contest.log", "CABRILLO", cabrillo + "END-OF-LOG:\n",
         cabrillo + "QSO: 7010 CW 2026-03-04 1215 DK0XX 599 003 DL DL1ABC 599 044 ESX\n"
                    "END-OF-LOG:\n"},
    };
}

class DrucklisteNachLesen : public ImportTest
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
        importDienste().IstDBF = qdimport::IstDBF;
        importDienste().HoleDatei = [this] { return datei; };
        importDienste().LogSucheDatei = [this](TAssiRec_ &a, bool) { a.ImportFilterName = art; };
        importDienste().FeldZuordnung = [](uint8_t, const TdbProject *, TdbImporteinstellung &def) {
            TImporteinstellung d = def.getRecImporteinstellung();
            d.assiDatumNr = 1;
            d.assiRufZNr = 2;
            def.setRecImporteinstellung(d);
            return true;
        };
    }
    void TearDown() override
    {
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        ImportTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    void schreib(const QByteArray &inhalt) const
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }

    // The named columns of every print-list (or log) row, joined by "|".
    QStringList druckliste(TdbProject *l = nullptr, enumLbWas was = eLbQSO) const
    {
        if (!l)
            l = label.get();
        TLLogbuch LL;
        l->getLL_(LL);
        int n = 0;
        while (n < qdimport::kSpaltenMax && !LL.DBBlock[n].s.bytes().isEmpty())
            ++n;
        QStringList r;
        TdbQSO q(l, was, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(eKAll, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            QStringList z;
            for (int k = 1; k <= n; ++k) {
                bool istDatum = false;
                int32_t tag = 0;
                z << q.Logbuch_GetQSOStr(k, QString(), istDatum, tag).trimmed();
            }
            r << z.join('|');
        }
        return r;
    }

    // A new label on the case's first log, both QSOs moved to the print list on the selection
    // screen; vorher gets the print list.
    void mitWartendenQSOs(const Fall &f, int nr, QStringList &vorher)
    {
        label = neuesProjekt(
            QStringLiteral("Label%1").arg(nr), [](TLLogbuch &) {}, eProjectLabel);
        datei = dir.file(QLatin1String(f.name));
        art = QLatin1String(f.art);
        schreib(f.vorher);
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        {
            Tauswahlqso s(nullptr, label.get(), false, nullptr);
            s.show();
            ASSERT_TRUE(s.dbQSOL->Erste(eKAll, eDBLimitAll));
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(s.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
                if (i == 0) {
                    ASSERT_TRUE(s.dbQSOL->Naechste(true, true));
                }
            }
        }
        vorher = druckliste();
        ASSERT_EQ(vorher.size(), 2);
        ASSERT_TRUE(vorher[0].contains(QLatin1String("OE3XYZ")) &&
                    vorher[1].contains(QLatin1String("DK2AB")))
            << vorher.join(' ').toStdString();
    }

    QString datei, art;
};

// The databases on a disk that can be made full.
class DrucklisteNachLesenVoll : public AufVollerPlatte<DrucklisteNachLesen>
{
};

} // namespace

TEST_F(DrucklisteNachLesen, QueuedQSOsTakeTheLogsValuesWhenTheLogGainsFieldsOnAReRead)
{
    int nr = 0;
    for (const Fall &f : faelle()) {
        SCOPED_TRACE(f.name);
        QStringList vorher;
        ASSERT_NO_FATAL_FAILURE(mitWartendenQSOs(f, ++nr, vorher));

        schreib(f.nachher);
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        // each waiting copy holds its QSO as the log holds it now; one whose QSO changed a
        // field that tells it apart keeps its old values, the new columns empty
        EXPECT_EQ(int32_t{gespeichert().QSOAnzahl}, 2); // packed field, by value
        const QStringList log = druckliste(nullptr, eLbLog);
        QStringList erwartet;
        for (int i = 0; i < 2; ++i) {
            const QString call = i == 0 ? QStringLiteral("|OE3XYZ|") : QStringLiteral("|DK2AB|");
            QString z;
            if (i == f.gone) {
                z = vorher[i] + QString(log.value(0).count('|') - vorher[i].count('|'), '|');
            } else {
                for (const QString &l : log)
                    if (('|' + l + '|').contains(call))
                        z = l;
            }
            ASSERT_FALSE(z.isEmpty()) << log.join(' ').toStdString();
            erwartet << z;
        }
        EXPECT_EQ(druckliste(), erwartet);
        EXPECT_FALSE(erwartet.join(' ').contains(QLatin1String("one|")))
            << erwartet.join(' ').toStdString();
    }
}

// A dBase log read again from a file that is cut, empty or shorter than its head says: the
// message names the file, not the disk; a log that cannot be read stays as it was.
TEST_F(DrucklisteNachLesen, ADamagedOrEmptyDBaseFileIsNamedOnAReRead)
{
    const Fall f = faelle()[0];
    struct
    {
        QByteArray inhalt;
        const char *meldung;
        bool gelesen;
    } const faelle[] = {
        {f.nachher.left(100), "ist beschädigt oder kann nicht gelesen werden", false},
        {QByteArray(), "wurde kein QSO gefunden", false},
        // the head counts three records, the file holds two
        {f.nachher.left(f.nachher.size() - 1 - (1 + 8 + 14 + 12 + 4 + 30)),
         "ist unvollständig: 2 von 3 Datensätzen", true},
    };
    int nr = 0;
    for (const auto &c : faelle) {
        SCOPED_TRACE(c.meldung);
        QStringList vorher;
        ASSERT_NO_FATAL_FAILURE(mitWartendenQSOs(f, ++nr, vorher));
        const QStringList log = druckliste(nullptr, eLbLog);
        schreib(c.inhalt);
        meldungen.clear();
        EXPECT_EQ(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false),
                  c.gelesen);
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(c.meldung)) &&
                    meldungen[0].contains(QDir::toNativeSeparators(datei)) &&
                    !meldungen[0].contains(QStringLiteral("Datenträger voll")))
            << meldungen[0].toStdString();
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        if (c.gelesen) {
            EXPECT_EQ(druckliste(nullptr, eLbLog).size(), 2);
        } else {
            EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert erhalten")));
            EXPECT_EQ(druckliste(nullptr, eLbLog), log);
            EXPECT_EQ(druckliste(), vorher);
        }
    }
}

// A dBase log read again from a file without QTH whose BEM is now NOTIZ: one message names
// the fields the label's placeholders use that the file no longer has, by the names the label
// shows (BEM is read as COMMENT), not the unused DATUM.
TEST_F(DrucklisteNachLesen, ADBaseReReadNamesTheFieldsThePlaceholdersUseThatTheFileLacks)
{
    qdlabel::startLabelFkt();
    label = neuesProjekt(
        QStringLiteral("Felder"), [](TLLogbuch &) {}, eProjectLabel);
    datei = dir.file(QStringLiteral("felder.dbf"));
    const QList<QStringList> saetze = {{"20260301", "OE3XYZ", "Wien", "one"},
                                       {"20260302", "DK2AB", "Bonn", "hi"}};
    schreib(
        dbase({{"DATUM", 'D', 8}, {"CALL", 'C', 8}, {"QTH", 'C', 12}, {"BEM", 'C', 6}}, saetze));
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    {
        qdlabel::TQvLabelPanel panel;
        panel.dpix = 10;
        auto *liste = const_cast<qdlabel::TQvElementListe *>(panel.ElementListe());
        for (const int feld : {2, 3, 4}) { // CALL, QTH, BEM
            auto e = std::make_unique<qdlabel::TQvPlatzhalter>(&panel, qdlabel::kLadePos,
                                                               qdlabel::kLadePos);
            e->SetLinks(qdlabel::Length::fromMm(5));
            e->SetOben(qdlabel::Length::fromMm(5 + 8 * feld));
            e->SetRechts(qdlabel::Length::fromMm(60));
            e->SetUnten(qdlabel::Length::fromMm(11 + 8 * feld));
            e->beimladen = false;
            e->phFeldIndex = feld;
            e->Setcaption(QStringLiteral("Feld %1").arg(feld));
            liste->Add(std::move(e));
        }
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    }
    ASSERT_EQ(qdlabel::PlatzhalterFelder(*label), QList<int32_t>({2, 3, 4}));
    schreib(dbase({{"DATUM", 'D', 8}, {"CALL", 'C', 8}, {"NOTIZ", 'C', 20}},
                  {{"20260301", "OE3XYZ", "one"}, {"20260302", "DK2AB", "hi"}}));
    meldungen.clear();
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
    EXPECT_TRUE(
        meldungen[0].contains(QStringLiteral("Folgende Felder, die das Label verwendet, fehlen in "
                                             "der neuen Logbuchdatei: QTH, COMMENT.")))
        << meldungen[0].toStdString();

    qdlabel::stopLabelFkt();
}

// The same re-read with the disk full once the log is read and the label row is to be stored:
// one message, and the label as stored keeps its columns with its queued QSOs, also at the
// next start.
TEST_F(DrucklisteNachLesenVoll, AReReadWhoseSaveFailsKeepsTheQueuedQSOsUnderTheOldColumns)
{
    int nr = 0;
    for (const Fall &f : faelle()) {
        SCOPED_TRACE(f.name);
        QStringList vorher;
        ASSERT_NO_FATAL_FAILURE(mitWartendenQSOs(f, ++nr, vorher));
        // the columns of a label row, by name and width
        const auto spalten = [](const TLLogbuch &LL) {
            QStringList r;
            for (const DBFeld &d : LL.DBBlock)
                if (!d.s.bytes().isEmpty())
                    r << QString::fromLatin1(d.s.bytes()) + QLatin1Char(':') +
                             QString::number(d.anz);
            return r;
        };
        const QStringList alt = spalten(gespeichert());

        schreib(f.nachher);
        meldungen.clear();
        qdimport::NachWechselSchritt().set([this](int32_t s) {
            if (s == 0)
                platte->voll = true;
        });
        const bool ok = oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false);
        qdimport::NachWechselSchritt().set([](int32_t) {});
        platte->voll = false;

        EXPECT_FALSE(ok);
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Der Datenträger ist voll")) &&
                    meldungen[0].contains(QStringLiteral("unverändert erhalten")))
            << meldungen[0].toStdString();
        auto frisch = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(frisch->FindWithHauptKeyStr(label->getHauptKeyStr()));
        for (TdbProject *l : {label.get(), frisch.get()}) {
            TLLogbuch LL;
            l->getLL_(LL);
            EXPECT_EQ(spalten(LL), alt);
            EXPECT_EQ(druckliste(l), vorher);
        }
    }
}

} // namespace druckliste_nachlesen_test
