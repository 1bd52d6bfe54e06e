// A label taken in from an exchange file brings the exporting database's log-table and
// print-list numbers; here they may name another label's tables. The imported label starts
// with an empty log and print list of its own, and reading its log leaves the other label's
// log as it was.
#include "import/importfixture.h"

#include "import/LogEinlesenFkt.h"
#include "label/manage/LabelListeFkt.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QSet>

namespace austauschlog_test {

using namespace qdtest;

namespace {

// An ADIF file of n QSOs whose calls begin with vorsilbe.
QByteArray adif(const QByteArray &vorsilbe, int n)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = vorsilbe + QByteArray::number(i + 1);
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i) + " <TIME_ON:4>1" + QByteArray::number(100 + i) +
             " <MODE:2>CW <EOR>\n";
    }
    return r;
}

class AustauschLog : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        neuesLabel();
    }

    // The label's log read from an ADIF file, as the binding of a log does.
    bool liesLog(TdbProject *l, const QString &name, const QByteArray &inhalt)
    {
        const QString datei = schreibe(name, inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) { a.ImportFilterName = "ADIF"; };
        return oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l, {}, false);
    }

    static QStringList calls(TdbProject *l, enumLbWas art = eLbLog)
    {
        QStringList r;
        TdbQSO q(l, art, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
            r << q.LbGet(2);
        r.sort();
        return r;
    }

    static TLLogbuch gespeichertVon(const QString &g, const QString &n)
    {
        TdbProject p(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(p.FindeGruppeName(g, n, 0)) << qPrintable(g + '/' + n);
        TLLogbuch LL;
        p.getLL_(LL);
        return LL;
    }

    // The label's exchange file, imported again through the label list's functions; answers
    // the imported label, positioned.
    std::unique_ptr<TdbProject> exportiereUndImportiere()
    {
        const QString datei = dir.file(QStringLiteral("label.qd3"));
        auto wahl =
            qdlabel::LabelAustauschDatei().scoped([&](bool, const QString &) { return datei; });
        TLabelListeFkt fkt;
        EXPECT_TRUE(fkt.Exportieren(label.get(), label->Gruppe(), label->Name()));
        auto ziel = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        QString g, n;
        EXPECT_EQ(fkt.Importieren(ziel.get(), g, n), enumLabelImport::Importiert);
        EXPECT_TRUE(ziel->FindeGruppeName(g, n, 0));
        return ziel;
    }
};

} // namespace

TEST_F(AustauschLog, AnImportedLabelHasAnEmptyLogOfItsOwnAndItsReadLeavesTheOtherLabels)
{
    const QByteArray a = adif("OK1", 7);
    ASSERT_TRUE(liesLog(label.get(), QStringLiteral("a.adi"), a));
    const QStringList logA = calls(label.get());
    ASSERT_EQ(logA.size(), 7);
    const TLLogbuch vorher = gespeichertVon(label->Gruppe(), label->Name());

    // twice: the second import names neither the label's nor the first import's tables
    auto erstes = exportiereUndImportiere();
    ASSERT_FALSE(HasFailure());
    auto zweites = exportiereUndImportiere();
    ASSERT_FALSE(HasFailure());
    const TLLogbuch e = gespeichertVon(erstes->Gruppe(), erstes->Name());
    const TLLogbuch z = gespeichertVon(zweites->Gruppe(), zweites->Name());
    EXPECT_EQ((QSet<uint32_t>{vorher.LBTabelle, e.LBTabelle, z.LBTabelle}).size(), 3);
    EXPECT_EQ((QSet<uint32_t>{vorher.QSOTabelle, e.QSOTabelle, z.QSOTabelle}).size(), 3);
    EXPECT_NE(uint32_t{e.LBTabelle}, 0u);
    EXPECT_NE(uint32_t{e.QSOTabelle}, 0u);
    // the log settings travel: the same file and kind
    EXPECT_EQ(e.ImportDatei.str(), vorher.ImportDatei.str());
    EXPECT_EQ(int{e.DateiTyp}, int{vorher.DateiTyp});

    // nothing of the label's log shows or is counted on the imported one
    EXPECT_TRUE(calls(erstes.get()).isEmpty()) << qPrintable(calls(erstes.get()).join(' '));
    EXPECT_TRUE(calls(erstes.get(), eLbQSO).isEmpty());
    EXPECT_EQ(int32_t{e.LogbuchAnzahl}, 0);
    EXPECT_EQ(int32_t{e.QSOAnzahl}, 0);

    // reading the imported label's log leaves the label's log as it was
    const QByteArray b = adif("G4", 4);
    ASSERT_TRUE(liesLog(erstes.get(), QStringLiteral("b.adi"), b));
    EXPECT_EQ(calls(erstes.get()).size(), 4);
    EXPECT_EQ(calls(label.get()), logA);
    const uint32_t logNachher = gespeichertVon(label->Gruppe(), label->Name()).LBTabelle;
    EXPECT_EQ(logNachher, uint32_t{vorher.LBTabelle});
    EXPECT_TRUE(calls(zweites.get()).isEmpty());
}

} // namespace austauschlog_test
