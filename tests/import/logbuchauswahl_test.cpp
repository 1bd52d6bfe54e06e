// The logbook picker with no, one and three logbooks, its orders and its choice.
#include "import/LogbuchAuswahlListe.h"
#include "import/importfixture.h"
#include "projects/oProjecte.h"
#include "support/modal_runner.h"

#include <QLabel>
#include <QListWidget>

namespace logbuchauswahl_test {

using namespace qdtest;

// Checks the logbook picker from both entry points, the controller's Init and Execute and the
// shorter AuswahlLogbuch. Where several logbooks exist, a ModalAnswer is set up before the call;
// its callback reads or changes the open form, and the captured locals are compared once the call
// has returned. With one logbook or none, no answer is prepared and the test looks for a single
// notice in dialoge instead. The fixture's projekt is the first logbook, and weitere appends more
// to logs, whose order of creation the expected lists rely on.
class LogbuchAuswahl : public ImportTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up before the projects are started, and TearDown undoes the two
        // in reverse order.
        ImportTest::SetUp();
        qdprojects::startProjecte();
    }
    void TearDown() override
    {
        qdprojects::stopProjecte();
        ImportTest::TearDown();
    }
    // Log1 of the fixture, then these.
    void weitere(const QStringList &namen)
    {
        // The index in logs follows the order of the names: {"Zulu", "Alpha"} puts Zulu at logs[0]
        // and Alpha at logs[1].
        for (const QString &n : namen)
            logs.push_back(neuesProjekt(n));
    }
    int32_t aktuell() const { return oProjecte->getAktProject()->autore(); }
    static QStringList zeilen(TqvForm &f)
    {
        QStringList r;
        auto *l = f.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    static QString gewaehlt(TqvForm &f)
    {
        auto *i = f.findChild<QListWidget *>(QStringLiteral("ListBox1"))->currentItem();
        // With no current row this gives an empty string, so a comparison fails instead of a null
        // item being read.
        return i ? i->text() : QString();
    }
    QString zeile(const TdbProject &p) const
    {
        // Must match the picker's own line character for character, both spaces before the bracket
        // included, because the tests compare whole lines and find rows by this text.
        return p.Name() + QStringLiteral("  (") + p.ImportDatei() + QLatin1Char(')');
    }

    std::vector<std::unique_ptr<TdbProject>> logs;
};

TEST_F(LogbuchAuswahl, ThreeLogbooksAndCancelKeepTheCurrentOne)
{
    weitere({"Log2", "Log3"});
    const int32_t vorher = aktuell();
    QStringList liste;
    QString markiert;
    ModalAnswer m(press(QStringLiteral("btnAbbrechen"), [&](TqvForm &f) {
        liste = zeilen(f);
        markiert = gewaehlt(f);
    }));
    TLogbuchAuswahlListeCtrl c;
    c.Init(nullptr, true, QString());
    EXPECT_FALSE(c.Execute());
    EXPECT_EQ(m.calls, 1);
    EXPECT_EQ(liste, QStringList({zeile(*projekt), zeile(*logs[0]), zeile(*logs[1])}));
    EXPECT_EQ(markiert, zeile(*projekt));
    // After a cancel the controller still holds the previous logbook's number; AuswahlLogbuch
    // reports the same cancel as -1.
    EXPECT_EQ(c.ergebnis, vorher);
    EXPECT_EQ(aktuell(), vorher);
}

TEST_F(LogbuchAuswahl, TheChosenLineBecomesTheCurrentLogbook)
{
    weitere({"Log2", "Log3"});
    const QString ziel = zeile(*logs[1]);
    ModalAnswer m(press(QStringLiteral("btnUebernehmen"), [&](TqvForm &f) {
        auto *l = f.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        // The row is looked up by its text, so this test does not depend on the sort order.
        l->setCurrentRow(int(zeilen(f).indexOf(ziel)));
    }));
    EXPECT_EQ(qdimport::AuswahlLogbuch(true, QString()), logs[1]->autore());
    EXPECT_EQ(aktuell(), logs[1]->autore());
}

TEST_F(LogbuchAuswahl, TheNameOrderSelectsTheCurrentLogbook)
{
    weitere({"Zulu", "Alpha"});
    QStringList liste;
    QString markiert;
    ModalAnswer m(press(QStringLiteral("btnAbbrechen"), [&](TqvForm &f) {
        f.findChild<QAbstractButton *>(QStringLiteral("btnName"))->click();
        liste = zeilen(f);
        markiert = gewaehlt(f);
    }));
    TLogbuchAuswahlListeCtrl c;
    c.Init(nullptr, false, QStringLiteral("Logbuch für das Label:"));
    EXPECT_FALSE(c.Execute());
    // Created as Log1, Zulu, Alpha, the logbooks are listed by name as Alpha, Log1, Zulu, and the
    // mark stays on Log1 although its row has moved from 0 to 1.
    EXPECT_EQ(liste, QStringList({zeile(*logs[1]), zeile(*projekt), zeile(*logs[0])}));
    EXPECT_EQ(markiert, zeile(*projekt));
}

TEST_F(LogbuchAuswahl, OfTwoEqualLinesTheFirstLogbookIsTaken)
{
    // The same name and the same import file make both lines read alike.
    logs.push_back(neuesProjekt(projekt->Name(), [&](TLLogbuch &LL) {
        LL.DateiTyp = qdqso::kDateiTypStandard;
        LL.ImportDatei.setStr(projekt->ImportDatei());
    }));
    ModalAnswer m(press(QStringLiteral("btnUebernehmen"), [](TqvForm &f) {
        // Row 1 is the second of the equal lines, yet the result expected below is the first
        // logbook's number.
        f.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(1);
    }));
    TLogbuchAuswahlListeCtrl c;
    c.Init(nullptr, false, QString());
    EXPECT_TRUE(c.Execute());
    EXPECT_EQ(c.ergebnis, projekt->autore());
}

TEST_F(LogbuchAuswahl, OneLogbookIsTakenWithANotice)
{
    const int32_t vorher = aktuell();
    TLogbuchAuswahlListeCtrl c;
    c.Init(nullptr, true, QString());
    EXPECT_TRUE(c.Execute());
    EXPECT_EQ(c.ergebnis, projekt->autore());
    EXPECT_EQ(aktuell(), vorher);
    ASSERT_EQ(dialoge.size(), 1);
    EXPECT_TRUE(dialoge[0].contains(QStringLiteral("Logbuch übernommen.")))
        << qPrintable(dialoge[0]);
    EXPECT_TRUE(dialoge[0].contains(projekt->ImportDatei())) << qPrintable(dialoge[0]);
}

TEST_F(LogbuchAuswahl, NoLogbookAnswersZeroWithANotice)
{
    // Deleting the fixture's only logbook leaves the list empty, which is answered with 0 and not
    // with the -1 of a cancel.
    ASSERT_TRUE(projekt->Loesche());
    EXPECT_EQ(qdimport::AuswahlLogbuch(true, QString()), 0);
    ASSERT_EQ(dialoge.size(), 1);
    EXPECT_TRUE(dialoge[0].contains(QStringLiteral("Die Liste der Logbücher ist leer.")))
        << qPrintable(dialoge[0]);
}

} // namespace logbuchauswahl_test
namespace logbuchauswahl_test {
TEST_F(LogbuchAuswahl, ADoubleClickChoosesTheCaptionShowsAndCancelGivesMinusOne)
{
    weitere({"Log2", "Log3"});
    const QString ziel = zeile(*logs[1]);
    QString texte;
    ModalAnswer m([&](TqvForm &f) {
        for (QLabel *l : f.findChildren<QLabel *>())
            texte += l->text() + "|";
        auto *l = f.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        QListWidgetItem *it = l->item(int(zeilen(f).indexOf(ziel)));
        // Emitting the signal by hand does not move the selection as a real double click would, so
        // the item is made current first.
        l->setCurrentItem(it);
        emit l->itemDoubleClicked(it);
    });
    EXPECT_EQ(qdimport::AuswahlLogbuch(false, QStringLiteral("Bitte wählen:")), logs[1]->autore());
    EXPECT_TRUE(texte.contains("Bitte wählen:")) << qPrintable(texte);
    EXPECT_TRUE(texte.contains("Logbuchliste")) << qPrintable(texte);
    ModalAnswer n(press(QStringLiteral("btnAbbrechen")));
    EXPECT_EQ(qdimport::AuswahlLogbuch(true, QString()), -1);
}
}
