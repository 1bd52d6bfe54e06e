// ADIF logs of different tag sets, read into a label and read again: every QSO field reads the
// value of its own tag.
#include "import/importfixture.h"
#include "qso/dbQSO.h"

#include <QMap>

namespace adifspalten_test {

using namespace qdtest;

// Three QSOs in neither call, date nor time order, each tag with its value.
const QList<QMap<QByteArray, QByteArray>> kQsos = {
    {{"CALL", "OK1XYZ"},
     {"QSO_DATE", "20230714"},
     {"TIME_ON", "1842"},
     {"BAND", "20M"},
     {"MODE", "CW"},
     {"RST_RCVD", "559"},
     {"FREQ", "14.025"},
     {"STATION_CALLSIGN", "DL9QD"},
     {"OPERATOR", "DL9QD"},
     {"APP_TEST_NR", "7"}},
    {{"CALL", "DL1ABC"},
     {"QSO_DATE", "20240302"},
     {"TIME_ON", "0615"},
     {"BAND", "40M"},
     {"MODE", "SSB"},
     {"RST_RCVD", "57"},
     {"FREQ", "7.150"},
     {"STATION_CALLSIGN", "DL9QD"},
     {"OPERATOR", "DK2QD"},
     {"APP_TEST_NR", "8"}},
    {{"CALL", "G4XYZ"},
     {"QSO_DATE", "20221105"},
     {"TIME_ON", "2310"},
     {"BAND", "80M"},
     {"MODE", "FT8"},
     {"RST_RCVD", "-12"},
     {"FREQ", "3.573"},
     {"STATION_CALLSIGN", "DL9QD"},
     {"OPERATOR", "DL9QD"},
     {"APP_TEST_NR", "9"}},
};

QByteArray adifMit(const QList<QByteArray> &tags)
{
    QByteArray r = "Test <ADIF_VER:5>3.1.4 <EOH>\n";
    for (const auto &q : kQsos) {
        for (const QByteArray &t : tags)
            r += '<' + t + ':' + QByteArray::number(q[t].size()) + '>' + q[t] + ' ';
        r += "<EOR>\n";
    }
    return r;
}

// Call, date, mode, band, frequency and start time of every stored QSO, sorted by call.
std::string qsoFelder(TdbProject *label)
{
    QStringList r;
    TdbQSO q(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
        QStringList f;
        for (int g : {2, 1, 16, 17, 18, 44})
            f << q.LbGet(g).trimmed();
        r << f.join(QLatin1Char('|'));
    }
    r.sort();
    return r.join(QStringLiteral(" / ")).toStdString();
}

std::string text(const QStringList &zeilen)
{
    return zeilen.join(QStringLiteral(" / ")).toStdString();
}

class AdifSpalten : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        datei = dir.file(QStringLiteral("log.adi"));
        importDienste().HoleDatei = [this] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
    }
    // Reads the file with these tags into the label: mode 11 chooses it, mode 14 reads it again.
    bool lies(const QList<QByteArray> &tags, int32_t mode)
    {
        QFile::remove(datei);
        schreibe(QStringLiteral("log.adi"), adifMit(tags));
        return oImportFkt->EinlesenLogbuch(mode, false, label.get(), {}, false);
    }
    void neuesLabel(int n)
    {
        label = neuesProjekt(
            QStringLiteral("Label%1").arg(n), [](TLLogbuch &) {}, eProjectLabel);
    }
    // The named columns of the label's table.
    QStringList spalten() const
    {
        QStringList r;
        for (const DBFeld &f : gespeichert().DBBlock)
            if (!f.s.bytes().isEmpty())
                r << f.s.str();
        return r;
    }
    QString datei;
};

const QList<QByteArray> kVoll = {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "RST_RCVD", "FREQ"};
const QList<QByteArray> kOhneZeit = {"CALL", "QSO_DATE", "BAND", "MODE", "RST_RCVD"};
const QList<QByteArray> kOhneBand = {"QSO_DATE", "TIME_ON", "MODE", "CALL", "RST_RCVD", "FREQ"};
const QList<QByteArray> kVorne = {"STATION_CALLSIGN", "OPERATOR", "APP_TEST_NR", "CALL",
                                  "QSO_DATE",         "BAND",     "MODE",        "RST_RCVD",
                                  "TIME_ON"};

// What the QSO fields read for each tag set: call, date, mode, band, frequency, start time.
// A missing band comes from the frequency, a missing frequency from the band.
const QList<QPair<QList<QByteArray>, QStringList>> kFaelle = {
    {kVoll,
     {"DL1ABC|02.03.2024|SSB|40M|7.150|06:15", "G4XYZ|05.11.2022|FT8|80M|3.573|23:10",
      "OK1XYZ|14.07.2023|CW|20M|14.025|18:42"}},
    {kOhneZeit,
     {"DL1ABC|02.03.2024|SSB|40M|7|", "G4XYZ|05.11.2022|FT8|80M|3,5|",
      "OK1XYZ|14.07.2023|CW|20M|14|"}},
    {kOhneBand,
     {"DL1ABC|02.03.2024|SSB|40 m|7.150|06:15", "G4XYZ|05.11.2022|FT8|80 m|3.573|23:10",
      "OK1XYZ|14.07.2023|CW|20 m|14.025|18:42"}},
    {kVorne,
     {"DL1ABC|02.03.2024|SSB|40M|7|06:15", "G4XYZ|05.11.2022|FT8|80M|3,5|23:10",
      "OK1XYZ|14.07.2023|CW|20M|14|18:42"}},
};

TEST_F(AdifSpalten, EveryTagSetGivesEachQsoFieldItsOwnValue)
{
    int n = 0;
    for (const auto &[tags, erwartet] : kFaelle) {
        SCOPED_TRACE(tags.join(' ').toStdString());
        neuesLabel(++n);
        ASSERT_TRUE(lies(tags, kEinlesenDatei));
        EXPECT_EQ(qsoFelder(label.get()), text(erwartet));
    }
}

// A logger that adds or drops tags between two readings: each tag keeps its column, new tags get
// columns after the old ones, and every field reads what a first reading of the file gives.
TEST_F(AdifSpalten, ReadingAgainAfterTheTagsChangedKeepsEveryFieldInItsColumn)
{
    const QList<QList<int>> folgen = {{0, 1, 3, 2, 0}, {1, 0, 2}};
    int n = 0;
    for (const QList<int> &folge : folgen) {
        neuesLabel(++n);
        ASSERT_TRUE(lies(kFaelle[folge[0]].first, kEinlesenDatei));
        for (int i = 1; i < folge.size(); ++i) {
            const auto &[tags, erwartet] = kFaelle[folge[i]];
            SCOPED_TRACE(tags.join(' ').toStdString());
            const QStringList vorher = spalten();
            ASSERT_TRUE(lies(tags, kEinlesenNeu));
            EXPECT_EQ(spalten().mid(0, vorher.size()), vorher);
            EXPECT_EQ(qsoFelder(label.get()), text(erwartet));
        }
    }
}

} // namespace adifspalten_test
