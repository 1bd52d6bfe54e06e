/*
 * Tests three base helpers: posting a message to the program's windows, waiting without blocking,
 * and finding a file whose name differs in case. The message tests install their handlers first,
 * post, and then drain the queue with processEvents, because nothing arrives before the event loop
 * runs. The handlers copy each text while the message is being handled.
 */
#include "base/DateiSuche.h"
#include "base/ssobject.h"
#include "platform/windowmessages.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace ssobject_test {

namespace {

TEST(Tssobject, MeldungAnAlleFormenMitFenster)
{
    QWidget mitFenster, ohneFenster;
    mitFenster.winId(); // the window exists
    QList<std::pair<qintptr, qintptr>> empfangen;
    QString text;
    new qdplatform::MessageHandler(&mitFenster, [&](int msg, qintptr wp, qintptr lp) {
        if (msg == 33232) {
            empfangen.append({wp, lp});
            // Only the message with wp 2 carries a text pointer in lp; the first one has the plain
            // number 7 there, which must not be dereferenced.
            if (wp == 2)
                text = QString::fromUtf16(reinterpret_cast<const char16_t *>(lp));
        }
        return qintptr(0);
    });
    bool ohneBekam = false;
    // Takes any message number, so a single delivery of any kind to the window without a handle
    // fails the test.
    new qdplatform::MessageHandler(&ohneFenster, [&](int, qintptr, qintptr) {
        ohneBekam = true;
        return qintptr(0);
    });
    Tssobject o;
    o.ssMeldunganAlle(33232, 1, 7);
    o.ssMeldunganAlle(33232, 2, 0, QStringLiteral("Indexaufbau"));
    EXPECT_TRUE(empfangen.isEmpty()); // posted, not sent
    QCoreApplication::processEvents();
    ASSERT_EQ(empfangen.size(), 2);
    EXPECT_EQ(empfangen[0], (std::pair<qintptr, qintptr>{1, 7}));
    EXPECT_EQ(text, QStringLiteral("Indexaufbau"));
    EXPECT_FALSE(ohneBekam);
}

TEST(Tssobject, JedeGepostetNachrichtBehaeltIhrenText)
{
    // More texts than any fixed number of kept copies, all posted before the first is read.
    QWidget w;
    w.winId();
    QStringList gelesen;
    new qdplatform::MessageHandler(&w, [&](int msg, qintptr, qintptr lp) {
        if (msg == 33232)
            gelesen.append(QString::fromUtf16(reinterpret_cast<const char16_t *>(lp)));
        return qintptr(0);
    });
    QStringList gesendet;
    Tssobject o;
    const auto text = [](int i) {
        // Pads the number to three digits: 7 gives "Indexaufbau Datei 007".
        return QStringLiteral("Indexaufbau Datei %1").arg(i, 3, 10, QLatin1Char('0'));
    };
    for (int i = 1; i <= 70; ++i) {
        gesendet.append(text(i));
        // The sender's own text, gone once the call returns.
        o.ssMeldunganAlle(33232, 1, 0, text(i));
    }
    QCoreApplication::processEvents();
    // Comparing the joined lists catches a lost, repeated, reordered or overwritten text at once.
    EXPECT_EQ(gelesen.join(QLatin1Char('|')).toStdString(),
              gesendet.join(QLatin1Char('|')).toStdString());
}

TEST(Tssobject, WartenLaesstNachrichtenLaufen)
{
    Tssobject o;
    bool gelaufen = false;
    // Nothing else runs events before the check, so this timer can fire only inside waitms.
    QTimer::singleShot(10, [&] { gelaufen = true; });
    QElapsedTimer uhr;
    uhr.start();
    o.waitms(120);
    EXPECT_GE(uhr.elapsed(), 115);
    EXPECT_TRUE(gelaufen);
    o.ssProt(QStringLiteral("nichts"), true); // records nothing
}

TEST(DateiSuche, FindetNamenOhneRuecksichtAufGrossKlein)
{
    qdtest::ScratchDataFolder d;
    d.writeFile(QStringLiteral("Daten.DB"), "x");
    // These two names differ only in case, so the test needs a file system that keeps them apart;
    // the exact match must win.
    d.writeFile(QStringLiteral("genau.txt"), "1");
    d.writeFile(QStringLiteral("GENAU.TXT"), "2");
    EXPECT_EQ(qdbase::findeDatei(d.file(QStringLiteral("daten.db"))),
              d.file(QStringLiteral("Daten.DB")));
    EXPECT_EQ(qdbase::findeDatei(d.file(QStringLiteral("GENAU.TXT"))),
              d.file(QStringLiteral("GENAU.TXT")));
    // Without a match, even in a missing folder, the path comes back as it was given.
    EXPECT_EQ(qdbase::findeDatei(d.file(QStringLiteral("fehlt.db"))),
              d.file(QStringLiteral("fehlt.db")));
    EXPECT_EQ(qdbase::findeDatei(d.file(QStringLiteral("nicht/da.db"))),
              d.file(QStringLiteral("nicht/da.db")));
    EXPECT_EQ(qdbase::findeDatei(QString()), QString());
}

} // namespace

} // namespace ssobject_test
