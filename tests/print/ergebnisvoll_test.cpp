// The print result list on a full disk: one German message that nothing was marked and the
// print list stays, nothing of the run stored.
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/dbGedruckt.h"

#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "qso/dbqso_fixture.h"
#include "support/volldisk.h"

namespace ergebnisvoll_test {

using namespace qdtest;

// The fixture runs the print result code on a disk whose writes can be made to fail at a chosen
// moment. Each test fills log and print list while the disk works, switches platte->voll on just
// for the step under test, and switches it off before reading the tables back. Messages, the
// number marked and the stored calls are then compared with the state before the run.
class ErgebnisVoll : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        // the databases are opened on a disk that can be made full
        platte = std::make_unique<VollePlatte>();
        qdprint::startDatGedruckt();
        QSOTabelleTest::SetUp();
        // The logbook record is read, changed in one field and written back, so its other fields
        // keep the values the base fixture gave them.
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        projekt->setLL(LL);
        // A fatal failure here makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(projekt->Change(eDBChangeStd));
    }
    void TearDown() override
    {
        // The disk must work again before the base class tears down, because a test that stopped
        // at a failed ASSERT may have left it full. The disk object itself goes last, after
        // everything opened on it.
        platte->voll = false;
        QSOTabelleTest::TearDown();
        qdprint::stopDatGedruckt();
        platte.reset();
    }

    std::unique_ptr<VollePlatte> platte;

    // Five QSOs in the log, in no call or date order, all of them in the print list.
    void fuelleDruckliste()
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        const std::pair<const char *, const char *> qsos[] = {
            {"OK1XY", "05.03.2024"}, {"DL1AB", "01.04.2023"}, {"G4ABC", "03.03.2024"},
            {"DL9ZZ", "02.01.2024"}, {"F5AA", "09.09.2022"}};
        for (const auto &[call, datum] : qsos) {
            log.Clear();
            log.LbSet(2, QString::fromLatin1(call));
            log.LbSet(1, QString::fromLatin1(datum));
            log.LbSet(44, QStringLiteral("1200"));
            log.LbSet(13, QStringLiteral("J"));
            log.LbSet(16, QStringLiteral("CW"));
            // A failed ASSERT leaves only this helper, not the test that called it, so callers
            // wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(log.Add(eDBAddStd, false));
        }
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
    }

    QStringList drucklisteCalls()
    {
        // Calls are collected in the order the table is walked, so comparing two results catches a
        // changed order as well as a lost or added QSO.
        QStringList r;
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            r << liste.LbGet(2);
        return r;
    }
};

// The result list with a QSL-sent mark of the user's own, confirmed while the disk fails
// as the settings take that mark: one box with the cause, the settings in memory as they
// were, nothing of the run stored, and the list back with the user's mark.
TEST_F(ErgebnisVoll, AMarkThatCannotBeStoredInTheSettingsLeavesThemAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(fuelleDruckliste());
    const QStringList vorher = drucklisteCalls();
    // This is a copy by value; holding the pointer would compare the settings with themselves
    // after the run.
    const ToSetupQSL settingsVorher = *oSetups->getQSL();
    // If the stored mark were already X, the later check that the settings are unchanged would
    // prove nothing.
    ASSERT_NE(settingsVorher.LastQSLsentDruck, QLatin1Char('X'));
    QStringList boxen;
    auto melde =
        qdlabel::LabelFehler().scoped([&](const QString &, const QString &t) { boxen << t; });
    QList<QChar> marken;
    // The handler stands in for the user. The first call picks mark X, selects every row and fills
    // the disk before confirming; a second call means the list came back, so it frees the disk and
    // cancels, which keeps the run from looping.
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &R) {
        marken << R.esetzen_c;
        if (marken.size() > 1) {
            platte->voll = false;
            return false;
        }
        R.esetzen_c = QLatin1Char('X');
        // The selection holds each row without its first character.
        for (const QString &z : R.liste_ts)
            R.liste_ts_ergebnis << z.mid(1);
        platte->voll = true;
        return true;
    });
    meldungen.clear();
    dialoge.clear();
    TLabelListeGedrucktCtrl ctrl;
    ctrl.init(nullptr, projekt.get(), nullptr, eKAll, true);
    EXPECT_FALSE(ctrl.Execute());
    platte->voll = false;
    const QStringList alle = boxen + meldungen + dialoge;
    ASSERT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
    EXPECT_TRUE(alle[0].contains(QStringLiteral("Der Datenträger ist voll")))
        << alle[0].toStdString();
    EXPECT_FALSE(alle[0].contains(QStringLiteral("Logbuch"))) << alle[0].toStdString();
    // The first entry is compared with itself, so any initial mark passes; what counts is exactly
    // two calls, the second showing the user's X. value(0) also makes an empty list fail cleanly.
    EXPECT_EQ(marken, (QList<QChar>{marken.value(0), QLatin1Char('X')}));
    EXPECT_EQ(oSetups->getQSL()->LastQSLsentDruck, settingsVorher.LastQSLsentDruck);
    EXPECT_EQ(oSetups->getQSL()->sQSLversendenDruck, settingsVorher.sQSLversendenDruck);
    EXPECT_EQ(drucklisteCalls(), vorher);
    TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
        EXPECT_EQ(log.LbGet(13), QStringLiteral("J")) << log.LbGet(2).toStdString();
}

// This test calls SetQSLs directly, without the dialog control, so the message and the count come
// straight from its result.
TEST_F(ErgebnisVoll, AFullDiskGivesOneGermanMessageAndKeepsEverything)
{
    ASSERT_NO_FATAL_FAILURE(fuelleDruckliste());
    TLabelListeGedrucktFkt fkt;
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    ASSERT_EQ(ts.size(), 5);
    QStringList gewaehlt;
    for (const QString &z : ts)
        gewaehlt << z.mid(1);
    const QStringList vorher = drucklisteCalls();
    meldungen.clear();
    dialoge.clear();

    platte->voll = true;
    const TLabelListeGedrucktErgebnis e =
        fkt.SetQSLs(gewaehlt, projekt.get(), false, QLatin1Char('S'), QStringLiteral("J"));
    platte->voll = false;

    // All channels are counted together, so a failure reported both in a box and in the result
    // would give two entries and fail.
    const QStringList alle = meldungen + dialoge + e.Fehler;
    ASSERT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
    EXPECT_TRUE(alle[0].contains(QStringLiteral("Datenträger ist voll"))) << alle[0].toStdString();
    EXPECT_TRUE(alle[0].contains(QStringLiteral("Druckliste bleibt"))) << alle[0].toStdString();
    // The raw English SQLite text must not reach the user.
    EXPECT_FALSE(alle[0].contains(QStringLiteral("VEMP")) || alle[0].contains("vx6pro") ||
                 alle[0].contains("database or disk is full"))
        << alle[0].toStdString();
    EXPECT_EQ(e.Markiert, 0);
    EXPECT_EQ(drucklisteCalls(), vorher);
}

} // namespace ergebnisvoll_test

namespace ergebnisvoll_test {

// A run on a failing disk names the disk's cause once and no single call: nothing was
// stored.
TEST_F(ErgebnisVoll, AFailingDiskNamesItsCauseOnceAndNoCall)
{
    struct Fall
    {
        const char *name;
        int fehler;
        const char *text;
    };
    const Fall faelle[] = {
        {"EIO", SQLITE_IOERR_WRITE, "Lese- oder Schreibfehler des Datenträgers"},
        {"ENOSPC", SQLITE_FULL, "Der Datenträger ist voll"},
    };
    ASSERT_NO_FATAL_FAILURE(fuelleDruckliste());
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        TLabelListeGedrucktFkt fkt;
        QStringList ts;
        // The list is rebuilt for each case; five rows in the second round also show that the
        // first failure removed nothing.
        fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
        ASSERT_EQ(ts.size(), 5);
        QStringList gewaehlt;
        for (const QString &z : ts)
            gewaehlt << z.mid(1);
        const QStringList vorher = drucklisteCalls();
        meldungen.clear();
        dialoge.clear();
        // The error code is set before the disk starts to fail, so the first failing write already
        // reports this case's cause.
        platte->fehler = fall.fehler;
        platte->voll = true;
        const TLabelListeGedrucktErgebnis e =
            fkt.SetQSLs(gewaehlt, projekt.get(), false, TLabelListeGedrucktFkt::VorschlagSetzen(),
                        TLabelListeGedrucktFkt::VorschlagLoeschen());
        platte->voll = false;
        const QStringList alle = meldungen + dialoge + e.Fehler;
        ASSERT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
        // The whole sentence is compared, so an appended call or a repeated cause fails. For
        // ENOSPC the middle reads "werden: Der Datenträger ist voll. Es wurde kein QSO".
        EXPECT_EQ(alle[0], QStringLiteral("Das Ergebnis des Drucks konnte nicht gespeichert "
                                          "werden: ") +
                               QString::fromUtf8(fall.text) +
                               QStringLiteral(". Es wurde kein QSO als gedruckt vermerkt; die "
                                              "Druckliste bleibt, wie sie war."));
        EXPECT_EQ(e.Markiert, 0);
        EXPECT_EQ(drucklisteCalls(), vorher);
    }
}

} // namespace ergebnisvoll_test
