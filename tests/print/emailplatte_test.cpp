// "E-Mail senden" while the disk fails under the card pictures: the run stops at the first card
// it cannot write, one German message tells why and how many cards went, and only the cards
// whose mail went are offered as sent.
#include "data/DatenUebernahme.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/EMailQSL.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/dbGedruckt.h"
#include "web/WebSS.h"

#include "label/formats/entwurf_fixture.h"
#include "support/volldisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace emailplatte_test {

using namespace qdtest;

// Where the disk fails: from the start or once the first mail went, at the picture's write,
// its sync or its rename into place (errno of that call; 0: it works). Mostly the user frees
// the disk before confirming the result list; with bleibt it still fails then.
struct Fall
{
    const char *name;
    int ab; // mails started before the disk fails
    int schreiben, sync, umbenennen;
    const char *grund;
    bool bleibt;
    friend void PrintTo(const Fall &f, std::ostream *os) { *os << f.name; }
};

const Fall kFaelle[] = {
    {"VollAbKarte2", 1, ENOSPC, 0, 0, "Der Datenträger ist voll", false},
    {"EioBeimSyncAbKarte2", 1, 0, EIO, 0, "Lese- oder Schreibfehler des Datenträgers", false},
    {"EioBeimUmbenennenAbKarte2", 1, 0, 0, EIO, "Lese- oder Schreibfehler des Datenträgers",
     false},
    {"VollAbKarte1", 0, ENOSPC, 0, 0, "Der Datenträger ist voll", false},
    {"VollAbKarte2BleibtVoll", 1, ENOSPC, 0, 0, "Der Datenträger ist voll", true},
};

class EMailPlatte : public EntwurfTest, public ::testing::WithParamInterface<Fall>
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        EntwurfTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(etikettUndEigenesLogbuch());
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = dir.path() + "daten/";
        d.DirEMailQSL = dir.path() + "EMailQSL/";
        QDir().mkpath(d.DirDaten);
        // A mail design of one picture per card, kept in the e-mail folder; every address is in
        // the address file, so nothing is asked.
        label->set_Etikette(QString());
        label->setEMailTyp(2);
        label->setEMailBildtyp(0);
        label->setEMailBildgroesse(0);
        label->setnEMailAbfrage(1);
        label->setEMailBetreff(QStringLiteral("QSL"));
        ASSERT_TRUE(label->Change(eDBChangeStd));
        logbuchUndDruckliste(calls, false);
        QFile f(d.DirDaten + qdprint::kEMailAdressDatei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &c : calls)
            f.write(c.toLatin1() + ";" + c.toLower().toLatin1() + "@example.org\r\n");
        f.close();
        // The program's own e-mail step, as its start installs it.
        alterSchritt = qdprint::EMailSchritt().set({});
        qdprint::installiereEMailQSL();
    }
    void TearDown() override
    {
        qdprint::EMailSchritt().set(std::move(alterSchritt));
        EntwurfTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    QStringList drucklisteCalls()
    {
        QStringList r;
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(eKDatum, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            r << liste.LbGet(2);
        return r;
    }
    QStringList logbuchMitVermerk()
    {
        QStringList r;
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = log.Erste(eKDatum, eDBLimitAll); ok; ok = log.Naechste(false, true))
            if (!log.LbGet(13).trimmed().isEmpty())
                r << log.LbGet(2);
        return r;
    }

    const QStringList calls{QStringLiteral("DL1AA"), QStringLiteral("DL2BB"),
                            QStringLiteral("DL3CC")};
    qdprint::EMailSchrittSeam::F alterSchritt;
};

TEST_P(EMailPlatte, TheRunStopsAtTheFirstCardItCannotWriteAndSaysSoOnce)
{
    const Fall &f = GetParam();
    {
        int gestartet = 0;
        QStringList empfaenger;
        auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &a) {
            ++gestartet;
            empfaenger << a.last();
            return true;
        });
        auto abfrage = TWebSS::mailAbfrage().scoped(
            [](const QString &, const QStringList &) { return QStringLiteral("thunderbird"); });
        auto &d = qddata::dateiSchreiben();
        const auto echtSchreiben = d.schreiben;
        const auto echtSync = d.sync;
        const auto echtUmbenennen = d.umbenennen;
        bool frei = false; // the disk works again
        const auto kaputt = [&] { return gestartet >= f.ab && !frei; };
        auto w = d.schreiben.scoped([&](int fd, const char *p, int64_t n) -> int64_t {
            if (f.schreiben == 0 || !kaputt())
                return echtSchreiben(fd, p, n);
            errno = f.schreiben;
            return -1;
        });
        auto y = d.sync.scoped([&](int fd) {
            if (f.sync == 0 || !kaputt())
                return echtSync(fd);
            errno = f.sync;
            return -1;
        });
        auto u = d.umbenennen.scoped([&](const char *von, const char *nach) {
            if (f.umbenennen == 0 || !kaputt())
                return echtUmbenennen(von, nach);
            errno = f.umbenennen;
            return -1;
        });
        // The result list confirmed as it is offered; shown again after a failure, cancelled.
        QStringList zeilen;
        int listen = 0;
        auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &R) {
            if (++listen > 1)
                return false;
            frei = !f.bleibt;
            zeilen = R.liste_ts;
            for (const QString &z : R.liste_ts)
                if (z.startsWith(QLatin1Char('+')))
                    R.liste_ts_ergebnis << z.mid(1);
            return true;
        });

        EXPECT_FALSE(qdprint::LabelDruckLaufAusfuehren(druckAuftrag()));

        // The run stopped at the card it could not write: no mail after it.
        EXPECT_EQ(gestartet, f.ab);
        // One message for the run; a result list that cannot store the marks says so itself.
        ASSERT_EQ(meldungen.size(), f.bleibt ? 2 : 1) << qPrintable(meldungen.join("\n--\n"));
        const QString box = meldungen[0];
        EXPECT_TRUE(box.contains(QString::fromUtf8(f.grund))) << qPrintable(box);
        EXPECT_TRUE(box.contains(f.ab == 0 ? QStringLiteral("keine E-Mail versandt")
                                           : QStringLiteral("1 von 3 Karten wurde versandt")))
            << qPrintable(box);
        if (f.ab > 0)
            EXPECT_TRUE(box.contains(QStringLiteral("die übrigen 2 wurden nicht versandt")))
                << qPrintable(box);
        for (const char *roh : {"Input/output", "No space", "Kein freier", "errno", ".XXXXXX"})
            EXPECT_FALSE(box.contains(QLatin1String(roh), Qt::CaseInsensitive)) << roh;

        // Only the card whose mail went is offered and stored as sent.
        if (f.ab == 0) {
            EXPECT_TRUE(zeilen.isEmpty()) << "no result list after a run that sent nothing";
            EXPECT_EQ(drucklisteCalls(), calls);
            EXPECT_TRUE(logbuchMitVermerk().isEmpty());
        } else {
            ASSERT_EQ(zeilen.size(), 3);
            EXPECT_TRUE(zeilen[0].startsWith(QLatin1Char('+'))) << qPrintable(zeilen[0]);
            EXPECT_TRUE(zeilen[1].startsWith(QLatin1Char('-'))) << qPrintable(zeilen[1]);
            EXPECT_TRUE(zeilen[2].startsWith(QLatin1Char('-'))) << qPrintable(zeilen[2]);
            EXPECT_EQ(empfaenger, QStringList{QStringLiteral("mailto:dl1aa@example.org")});
            if (f.bleibt) {
                EXPECT_TRUE(qdtest::nenntGrund(meldungen[1], f.grund) &&
                            meldungen[1].contains(QStringLiteral("nicht")))
                    << qPrintable(meldungen[1]);
                EXPECT_EQ(drucklisteCalls(), calls);
                EXPECT_TRUE(logbuchMitVermerk().isEmpty());
            } else {
                EXPECT_EQ(drucklisteCalls(), calls.mid(1));
                EXPECT_EQ(logbuchMitVermerk(), QStringList{calls[0]});
            }
        }
        // No picture is left half written, none for a card that did not go.
        const QStringList bilder =
            QDir(oSetups->getDirs()->DirEMailQSL).entryList(QDir::Files) +
            QDir(oSetups->getDirs()->DirTemp).entryList(QDir::Files);
        EXPECT_EQ(bilder.filter(QStringLiteral("DL2BB")), QStringList{});
        EXPECT_EQ(bilder.filter(QStringLiteral("XXXXXX")).size() + bilder.filter(".jpg.").size(),
                  0)
            << qPrintable(bilder.join(' '));
    }
}

// An address the user typed in for a card that cannot be stored in the address file stops
// the run before that card's mail; the one message gives the address back.
TEST_F(EMailPlatte, AnAddressAskedForThatCannotBeStoredStopsTheRunAndIsShown)
{
    label->setnEMailAbfrage(0);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    const QString datei = oSetups->getDirs()->DirDaten + qdprint::kEMailAdressDatei;
    ASSERT_TRUE(qdprint::SetzeEMailAdresse(datei, calls[1], QStringLiteral("x@y.org")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray inhalt = f.readAll();
    f.close();
    inhalt.replace("DL2BB;x@y.org\r\n", "");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    int gestartet = 0;
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &) {
        ++gestartet;
        return true;
    });
    auto abfrage = TWebSS::mailAbfrage().scoped(
        [](const QString &, const QStringList &) { return QStringLiteral("thunderbird"); });
    QStringList gefragt;
    auto frage = qdprint::EMailAdresseAbfrage().scoped(
        [&](const QString &call, QString &a, const QString &) {
            gefragt << call;
            a = QStringLiteral("dl2bb@example.org");
            return true;
        });
    auto &d = qddata::dateiSchreiben();
    const auto echt = d.schreiben;
    auto w = d.schreiben.scoped([&](int fd, const char *p, int64_t n) -> int64_t {
        if (gestartet == 0)
            return echt(fd, p, n);
        errno = ENOSPC;
        return -1;
    });
    QStringList zeilen;
    auto ergebnis = qdprint::ErgebnisDesDrucks().scoped([&](TLabelListeGedrucktCtrlRec &R) {
        zeilen = R.liste_ts;
        return false;
    });

    EXPECT_FALSE(qdprint::LabelDruckLaufAusfuehren(druckAuftrag()));
    EXPECT_EQ(gefragt, QStringList{calls[1]});
    EXPECT_EQ(gestartet, 1);
    ASSERT_EQ(meldungen.size(), 1) << qPrintable(meldungen.join("\n--\n"));
    for (const char *teil : {"dl2bb@example.org", "DL2BB", "nicht gespeichert",
                             "Der Datenträger ist voll", "1 von 3 Karten wurde versandt"})
        EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(teil))) << teil << ": "
                                                                    << qPrintable(meldungen[0]);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[0].startsWith(QLatin1Char('+')));
    EXPECT_TRUE(zeilen[1].startsWith(QLatin1Char('-')));
    EXPECT_FALSE(qdprint::EMailAdresseAusDatei(datei, calls[0]).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stellen, EMailPlatte, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall> &i) { return i.param.name; });

} // namespace emailplatte_test
