// Several list entries deleted at once while the disk fails at one point of the write: one
// German message, all of them stay; on a sound disk they go together.
#include "listentest.h"

#include "base/oDates.h"
#include "lists/DatenQSLM.h"
#include "print/PrintedListe.h"
#include "print/dbGedruckt.h"
#include "support/volldisk.h"

#include <functional>

namespace listenplatte_test {

using namespace qdtest;

// Deletes three of four entries in two list tables while a simulated disk fault is switched on,
// then once more without it. Each table is described by a Fall, whose functions add an entry,
// delete by record numbers and count what is left, so that one loop serves both. The fixture
// starts the printed-log table before the databases are opened and stops it after they are closed.
// Messages from the table layer and from dialogs are gathered by boxen, which leaves out the
// confirmation question.
class ListenPlatte : public ListenTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        ListenTest::SetUp();
    }
    void TearDown() override
    {
        ListenTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    // What the user saw besides the question: the table layer's messages and every other box.
    QStringList boxen() const
    {
        QStringList r = meldungen;
        for (const QString &d : dialoge)
            if (!d.contains(QStringLiteral("Sicherheitsabfrage")))
                r << d;
        return r;
    }

    VollePlatte platte; // in place before SetUp opens the databases
};

// One table under test. Record numbers are passed to loesche as decimal strings, and the functions
// open their own table objects, so nothing stays open between steps.
struct Fall
{
    const char *name;
    std::function<int32_t(int)> neu; // adds entry i, answers its record number
    std::function<bool(const QStringList &)> loesche;
    std::function<int()> anzahl;
};

// Walks the whole table along the given key. An empty table fails at Erste and gives 0.
template <class T> int zaehle(T &t, int key)
{
    int n = 0;
    for (bool ok = t.Erste(key, eDBLimitAll); ok; ok = t.Naechste(false, true))
        ++n;
    return n;
}

TEST_F(ListenPlatte, DeletingSeveralEntriesIsOneMessageAndKeepsThemAll)
{
    const Fall faelle[] = {
        {"QSL-Manager",
         [](int i) {
             TdbQSLM t(eQSLMListe1, eTreiberSQLite);
             t.Clear();
             t.SetRufz(QStringLiteral("DL%1AAA").arg(i));
             t.SetManager(QStringLiteral("DJ%1MGR").arg(i));
             EXPECT_TRUE(t.Add(eDBAddStd));
             return t.getWorkRefNr();
         },
         [](const QStringList &r) { return oDatenQSLMFkt().Loeschen(r); },
         [] {
             TdbQSLM t(eQSLMListe1, eTreiberSQLite);
             return zaehle(t, 1);
         }},
        {"Gedruckte Datensaetze",
         [](int i) {
             TdbGedruckt t(eGedruckt, eTreiberSQLite);
             t.Clear();
             t.SetCall(QStringLiteral("OE%1XYZ").arg(i));
             t.SetGDatum(oDates().DateStringToDate(QStringLiteral("0%1.03.2024").arg(i + 1),
                                                   QStringLiteral("dd.mm.yyyy")));
             EXPECT_TRUE(t.Add(eDBAddStd));
             return t.getWorkRefNr();
         },
         [](const QStringList &r) { return oPrintedListeFkt().Loeschen(r); },
         [] {
             TdbGedruckt t(eGedruckt, eTreiberSQLite);
             return zaehle(t, 3);
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        QStringList refs;
        for (int i = 0; i < 4; ++i)
            refs << QString::number(fall.neu(i));
        // The fourth entry is not in the delete list. It shows later that a successful delete
        // takes the three named entries and no more.
        refs.removeLast();
        for (const PlattenFall &s : kPlattenFaelle) {
            SCOPED_TRACE(s.name);
            meldungen.clear();
            dialoge.clear();
            platte.stelle = s.stelle;
            platte.fehler = s.code;
            // The fault is active only around the delete call, so the counting below runs on a
            // working disk.
            platte.voll = true;
            EXPECT_FALSE(fall.loesche(refs));
            platte.voll = false;
            const QStringList b = boxen();
            ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
            EXPECT_TRUE(qdtest::nenntGrund(b[0], s.grund)) << qPrintable(b[0]);
            for (const char *e : kEngineTexte)
                EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                    << e << ": " << qPrintable(b[0]);
            // All four remain: a fault at any of the tested points must not leave some entries
            // deleted and others not.
            EXPECT_EQ(fall.anzahl(), 4);
        }
        meldungen.clear();
        dialoge.clear();
        EXPECT_TRUE(fall.loesche(refs));
        EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join('\n'));
        EXPECT_EQ(fall.anzahl(), 1);
    }
}

} // namespace listenplatte_test
