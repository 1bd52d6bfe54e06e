// A label table written on the ISAM engine by the label table class, taken over into SQLite.
#include "projects/projectfixture.h"

#include <QFileInfo>
#include <cstddef>
#include <map>

namespace labelkonvert_test {

using namespace qdtest;
using namespace qdprojects;

// Writes four label rows through an ISAM table object, then opens the same table with the SQLite
// driver and compares the records byte by byte. The ISAM object lives in its own block, so it is
// destroyed before the SQLite object is made. The databases have to be started before either table
// is opened, and the teardown requires that closing them reports nothing left open.
class LabelKonvertTest : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        ProjectTableTest::SetUp();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }
    void TearDown() override
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        ProjectTableTest::TearDown();
    }
};

// Every row arrives byte for byte, continuation rows and long blocks included, and the old
// files move aside.
TEST_F(LabelKonvertTest, OwnIsamLabelTableIsTakenOverRowForRow)
{
    constexpr size_t lo = offsetof(TRecLabel, LBlockGroesse);
    // Block bytes start at this offset, so a record counts for 3317 plus its block length: the
    // 17-byte row is compared over 3334 bytes.
    constexpr int kopf = 3317;
    const struct
    {
        const char *gruppe, *name;
        int32_t nr, laenge;
    } zeilen[] = {{"Standard", "QSL", 0, 5000},
                  {"Standard", "QSL", 1, 30000},
                  {"Standard", "QSL", 2, 0},
                  {"Privat", "Karte", 0, 17}};
    std::map<QString, QByteArray> soll;
    {
        TdbProjectBase l(eProjectLabel, 0, eTreiberIsam);
        ASSERT_TRUE(l.mitopendb) << meldungen.join('\n').toStdString();
        for (const auto &z : zeilen) {
            l.Clear();
            l.neuRecLabel.Gruppe.setStr(z.gruppe);
            l.setName(z.name);
            l.neuRecLabel.lfdNummer = z.nr;
            auto *r = reinterpret_cast<uint8_t *>(&l.neuRecLabel);
            std::memcpy(r + lo, &z.laenge, 4);
            // The pattern depends on position, row number and length, so swapped rows or shifted
            // blocks show up. Row 0 starts with 5000 % 251 = 231, row 1 with 30007 % 251 = 138.
            for (int i = 0; i < z.laenge; ++i)
                r[kopf + i] = uint8_t((i * 31 + z.nr * 7 + z.laenge) % 251);
            ASSERT_TRUE(l.Add()) << z.gruppe << z.nr;
            // The expected bytes come from the record as it stands after Add, not from the one
            // filled in above.
            soll[QStringLiteral("%1/%2/%3").arg(z.gruppe, z.name).arg(z.nr)] =
                QByteArray(reinterpret_cast<const char *>(&l.iRecLabel), kopf + z.laenge);
        }
    }
    ASSERT_TRUE(QFileInfo::exists(dir.file("QDLABELS.DAT")));

    TdbProjectBase s(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(s.mitopendb);
    std::map<QString, QByteArray> ist;
    for (bool ok = s.Erste(1, eDBLimitAll); ok; ok = s.Naechste(true, true)) {
        int32_t laenge = 0;
        std::memcpy(&laenge, reinterpret_cast<const char *>(&s.iRecLabel) + lo, 4);
        ist[QStringLiteral("%1/%2/%3")
                .arg(s.iRecLabel.Gruppe.str(), s.Name())
                .arg(s.iRecLabel.lfdNummer)] =
            QByteArray(reinterpret_cast<const char *>(&s.iRecLabel), kopf + laenge);
    }
    ASSERT_EQ(ist.size(), soll.size()) << meldungen.join('\n').toStdString();
    for (const auto &[k, v] : soll) {
        // Checked first because operator[] on the map would insert an empty record for a missing
        // key.
        ASSERT_TRUE(ist.count(k)) << k.toStdString();
        // The record number is the SQLite table's own.
        EXPECT_EQ(ist[k].mid(8), v.mid(8)) << k.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("QDLABELS.DAT")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("VXOLD/QDLABELS.DAT")));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

} // namespace labelkonvert_test
