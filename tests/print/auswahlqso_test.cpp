// The QSO selection screen: moving QSOs against the printed log, duplicates, the criteria run
// over a generated logbook, stop and attach/detach, the column setup and the QSO search.
#include "shell/QardistoMain.h"
#include "print/AuswahlQSOListensetupFkt.h"
#include "print/AuswahlQSOListensetupFormVX4.h"
#include "print/AuswahlQSOOptionenFkt.h"
#include "print/SuchenQSOFkt.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "base/oDates.h"
#include "browse/qvBrow.h"
#include "data/dbSelect.h"
#include "data/sqlitedb.h"
#include "import/ImportFkt.h"
#include "import/OeffneLogbuch.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProjectSpalten.h"
#include "qso/QSOListen.h"
#include "qso/dbqso_fixture.h"
#include "shell/HauptWinDienste.h"
#include "support/modal_runner.h"
#include "support/volldisk.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstring>

namespace auswahlqso_test {

using namespace qdtest;

namespace {

// One generated QSO as the tests remember it: the texts written to the logbook plus the record
// number returned after the add. Tests compare nr with the numbers in the print list. The name
// member holds what neuesQSO writes to column 19, but in the large criteria test it holds what was
// written to column 20.
struct GenQSO
{
    // The date text has the form dd.MM.yyyy. The criteria test parses it back with that format, so
    // another form would give an invalid date there.
    QString call, datum, mode, name;
    int32_t nr = 0; // record number in the logbook
};

// Fixture for the selection screen. A test first writes QSOs with neuesQSO, then opens the screen
// with oeffne, places its logbook table on one QSO with lade and moves it. What arrived is read
// back with druckliste through a table object of its own, not through the screen.
class AuswahlQSOTest : public QSOTabelleTest
{
protected:
    // The three services started before the base SetUp are stopped after the base TearDown, and
    // the prefix services lie inside that bracket. Keep the two methods mirror images when a
    // service is added.
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        QSOTabelleTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        // Both sets of criteria rows are emptied after the base SetUp, so that a test which sets
        // no row runs without conditions. The stop test depends on this: its first run must accept
        // whatever QSO it meets.
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
    }
    // The screen goes first because it holds tables opened on the project, and because a test may
    // end with it still open. After that the services are stopped in the reverse order of SetUp.
    void TearDown() override
    {
        screen.reset();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    // Writes one QSO through a logbook table of its own and answers its values with the new record
    // number. Time and frequency are constant, so two QSOs from here differ only in what the
    // caller passes. Column 7 is written only for a dok that is not empty.
    GenQSO neuesQSO(TdbProject *p, const QString &call, const QString &datum,
                    const QString &mode = QStringLiteral("CW"),
                    const QString &name = QStringLiteral("Hans"), const QString &dok = {})
    {
        TdbQSO q(p, eLbLog, eDBFlushJa, eTreiberSQLite, true);
        q.Clear();
        q.LbSet(1, datum);
        q.LbSet(44, QStringLiteral("12:34:00"));
        q.LbSet(2, call);
        q.LbSet(16, mode);
        q.LbSet(18, QStringLiteral("14.025"));
        q.LbSet(19, name);
        if (!dok.isEmpty())
            q.LbSet(7, dok);
        // EXPECT, not ASSERT: the ASSERT macros of GoogleTest return without a value and do not
        // compile in a method that returns a GenQSO.
        EXPECT_TRUE(q.Add(eDBAddStd, true));
        return {call, datum, mode, name, q.getAutore()};
    }

    // Opens a new screen on p, or on the fixture's project when p is null. The new screen is built
    // before the assignment destroys the previous one, so for a moment both exist, and references
    // from an earlier call dangle afterwards. The screen is shown without running the event loop;
    // a test that needs the finished lists must process events itself.
    Tauswahlqso &oeffne(TdbProject *p = nullptr)
    {
        screen = std::make_unique<Tauswahlqso>(nullptr, p ? p : projekt.get(), false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        return *screen;
    }

    // The record numbers in the print list.
    // Runs the criteria with the dialog confirmed; the texts of the notices shown meanwhile.
    static QStringList kriterienLaufMitOK(Tauswahlqso &s)
    {
        QStringList texte;
        // The handler sees the criteria dialog and the notices alike and tells them apart by
        // btnOK: a form that has this button is confirmed and its text is not collected, any other
        // form is read label by label and closed.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"))) {
                b->click();
                return;
            }
            for (auto *l : f.findChildren<QLabel *>())
                texte << l->text();
            f.close();
        });
        s.DatenauswahlAusfuehren();
        return texte;
    }
    // Reads the print list through a fresh table object, so the result does not depend on where
    // the screen's own tables stand. It reads the fixture's project whatever project the screen
    // was opened with; for another project use the screen's anzahlDruckliste. An empty table gives
    // an empty list.
    QList<int32_t> druckliste()
    {
        QList<int32_t> r;
        TdbQSO t(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.getAutore();
        return r;
    }

    // Loads logbook QSO nr into the screen's logbook table, as the move without sender expects.
    void lade(int32_t nr) { ASSERT_TRUE(screen->dbQSOL->FindeNr(nr)) << nr; }

    // The databases attached to the print list's connection.
    QStringList angehaengt()
    {
        QStringList r;
        TdbTreiber *t = screen->dbQSOR->getDB();
        qdsql::Query q(t->SqLiteTreiber->getConnection());
        // SQLite answers one row per database of the connection with the columns seq, name and
        // file, so column 1 is the name. The criteria run attaches the logbook as SecondaryDB;
        // tests look for that name during the run and for its absence afterwards.
        q.setSql(QStringLiteral("PRAGMA database_list"));
        q.open();
        for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
            r << QString::fromUtf8(q.value(1).bytes);
        return r;
    }

    // The position of global column g in the criteria field list.
    int feldIndex(int g)
    {
        // The lookup counts fields from 1, while the stored FeldNr counts from 0. A column found
        // at i = 4 was asked for as 5 and is answered as 4. The search gives up after 200
        // positions; the 255 returned then still fits the uint8_t of FeldNr, and the test has
        // already been marked as failed.
        for (int i = 0; i < 200; ++i)
            if (projekt->Matchliste2GlobCNr(i + 1, false, false) == g)
                return i;
        ADD_FAILURE() << "column " << g << " not in the field list";
        return 255;
    }

    // Builds one criteria row from an empty one. feld is the 0-based position from feldIndex, not
    // the global column number, and op is the index in the dialog's operator list. The tests use 0
    // for equal, 2 for less, 3 for greater, 6 for contains and 8 for begins with.
    static PHListE zeile(int feld, int op, const QString &wert)
    {
        PHListE e = qdprint::leereZeile();
        e.FeldNr = uint8_t(feld);
        e.opNr = uint8_t(op);
        qdqso::setBedingung(e, wert);
        return e;
    }

    // Owned by the fixture and destroyed in TearDown. A test that opens it on a project local to
    // the test body must reset it itself, because that project is gone before TearDown runs.
    std::unique_ptr<Tauswahlqso> screen;
};

// Answers an empty string when the form has no label of that name, so a wrong form shows up as a
// failed text comparison and not as a crash.
QString labelText(TqvForm &f, const char *name)
{
    auto *l = f.findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QString();
}

} // namespace

TEST_F(AuswahlQSOTest, TheRecordChoiceOfLogbuchOeffnenOpensTheLabelsSelection)
{
    neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    // The service table is shared state, so the earlier function is kept and put back after the
    // run.
    const auto vorher = importDienste().Datenauswahl;
    installiereDienste();
    ASSERT_TRUE(importDienste().Datenauswahl);
    // Three outcomes are told apart: -1 if the selection never opened, 0 if it opened without its
    // lists being initialised, 1 if they were ready.
    int auswahlZeilen = -1;
    // The handler is called for each modal form. For the logbook dialog it presses the selection
    // button, which opens the second form on top; for that one it notes the state of the lists and
    // cancels. The class names recorded in m prove which form was second.
    ModalAnswer m([&](TqvForm &f) {
        if (auto *o = dynamic_cast<TOeffneLogbuch *>(&f)) {
            o->btnAuswahl->click();
            return;
        }
        if (auto *a = qobject_cast<Tauswahlqso *>(&f))
            auswahlZeilen = a->BrowInitOK ? 1 : 0;
        f.setModalResult(mrCancel);
    });
    EXPECT_EQ(qdimport::ZeigeOeffneLogbuch(projekt.get(), true), int32_t(mrCancel));
    importDienste().Datenauswahl = vorher;
    EXPECT_EQ(m.classes.size(), 2);
    EXPECT_EQ(m.classes.value(1), QStringLiteral("Tauswahlqso"));
    EXPECT_EQ(auswahlZeilen, 1);
}

// The modal screen keeps its window and list settings for the label however it is left: by
// OK, by Esc or by the close box.
TEST_F(AuswahlQSOTest, TheModalScreenKeepsItsSettingsHoweverItIsLeft)
{
    neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    // Each round uses a width of its own, so a width left by the round before cannot pass as
    // stored. The third round leaves the window at x = 5000 to make the fourth one open from a
    // place off the desktop.
    const struct
    {
        const char *weg;
        int breite;
        QPoint ort; // where the user leaves the window's frame
    } faelle[] = {{"OK", 711, {30, 40}},
                  {"Esc", 722, {60, 50}},
                  {"Schließen", 733, {5000, 40}},
                  {"OK", 744, {30, 40}}};
    // A negative x means there is nothing to compare yet, which holds for the first round. Each
    // round then leaves its position for the next: round two expects the place from round one, and
    // so on.
    QPoint erwartet(-1, -1); // where the next opening shows the frame
    for (const auto &f : faelle) {
        Tauswahlqso s(nullptr, projekt.get(), false, nullptr);
        ModalAnswer m([&](TqvForm &form) {
            // Back where it was left, by its frame: no creeping by the title bar from opening to
            // opening; a place off the desktop comes back inside it.
            if (erwartet.x() >= 0) {
                // QRect::right() is the last pixel inside, hence the + 1 below: on a desktop 1920
                // wide starting at 0 it is 1919, and the window's x plus its width may reach 1920.
                const QRect desktop = TScreenSS::Desktop()();
                if (erwartet.x() < desktop.right())
                    EXPECT_EQ(form.pos(), erwartet) << f.weg;
                else
                    EXPECT_LE(form.x() + form.width(), desktop.right() + 1) << f.weg;
            }
            form.resize(f.breite, 500);
            form.move(f.ort);
            // The position is read back instead of using f.ort, because the platform may place the
            // window elsewhere than asked.
            erwartet = form.pos();
            const QString weg = QString::fromUtf8(f.weg);
            if (weg == QLatin1String("OK"))
                form.findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
            else if (weg == QLatin1String("Esc"))
                sendKey(form, Qt::Key_Escape);
            else
                form.close();
        });
        s.ShowTransparentModal();
        EXPECT_FALSE(m.leftOpen) << f.weg;
        // The settings are read with a second project object found by record number. Checking
        // projekt itself would not show whether anything was stored.
        TdbProject gespeichert(eProjectProject, 0, eTreiberSQLite);
        ASSERT_TRUE(gespeichert.FindeNr(projekt->autore()));
        TLLogbuch LL;
        gespeichert.getLL_(LL);
        EXPECT_EQ(LL.MWidth_alt, f.breite) << f.weg;
    }
}

TEST_F(AuswahlQSOTest, AlreadyPrintedAsksNoSkipsAndTheStopAnswerEndsAllLaterQuestions)
{
    const GenQSO a =
        neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    const GenQSO b = neuesQSO(projekt.get(), QStringLiteral("OK1XY"), QStringLiteral("04.05.2024"));
    const GenQSO c = neuesQSO(projekt.get(), QStringLiteral("F5ZZ"), QStringLiteral("05.05.2024"));
    {
        // Registers a and b as printed, taking the values from the stored record as the check will
        // read them; c stays unregistered. Columns 14 and 15 are handed over as single characters,
        // and an empty one becomes '\0' because element 0 of an empty string must not be read.
        // Bereitsgedruckt then confirms that the entry is found again, so a missing question later
        // is the screen's doing.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const GenQSO *g : {&a, &b}) {
            ASSERT_TRUE(q.FindeNr(g->nr));
            ASSERT_TRUE(oPrintedFkt->AddGedruckt(
                q.LbGet(2), q.LbGet(16), q.LbGet(14).isEmpty() ? '\0' : q.LbGet(14)[0].toLatin1(),
                q.LbGet(15).isEmpty() ? '\0' : q.LbGet(15)[0].toLatin1(), q.LbGet(1)));
            ASSERT_TRUE(oPrintedFkt->Bereitsgedruckt(projekt.get(), &q));
        }
    }
    Tauswahlqso &s = oeffne();

    QStringList fragen;
    QStringList antworten;
    // Each box leaves its question in fragen and takes the next answer from the front of
    // antworten. When no answer is left, No is pressed, so an unexpected question does not block
    // the test but shows in the count.
    ModalAnswer antwort([&](TqvForm &f) {
        fragen << labelText(f, "Label2");
        const QString a =
            antworten.isEmpty() ? QStringLiteral("BitBtnNein") : antworten.takeFirst();
        f.findChild<QAbstractButton *>(a)->click();
    });

    // No: the QSO is skipped, the test stays on.
    antworten = {QStringLiteral("BitBtnNein")};
    // A call without sender moves the record loaded in dbQSOL, which is why lade comes first. The
    // No leads to no second box, so the count stays at one.
    lade(a.nr);
    s.btnLinksRechtsClick(nullptr);
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_EQ(fragen[0], QStringLiteral("Für dieses Rufzeichen/Mode/Band wurde bereits ein Label "
                                        "gedruckt (DL1ABC/03.05.2024). Trotzdem drucken?"));
    EXPECT_TRUE(druckliste().isEmpty());
    EXPECT_TRUE(s.Bereitsabfrage);

    // Yes, and keep testing: taken, the next printed QSO asks again.
    antworten = {QStringLiteral("BitBtnJa"), QStringLiteral("BitBtnNein")};
    // The logbook table still stands on a, so no new lade is needed. Two boxes follow: Yes to
    // printing anyway, then No to ending the test. With the one from before that makes three, and
    // fragen[2] is the second of the pair.
    s.btnLinksRechtsClick(nullptr);
    EXPECT_EQ(fragen.size(), 3);
    EXPECT_EQ(fragen[2], QStringLiteral("Test auf bereits gedruckte QSO abbrechen?"));
    EXPECT_EQ(druckliste(), QList<int32_t>{a.nr});

    // Yes and yes: taken, and no later move of this screen asks.
    antworten = {QStringLiteral("BitBtnJa"), QStringLiteral("BitBtnJa")};
    // Two more boxes for b bring the count to five. The second Yes clears Bereitsabfrage, and the
    // move of c below adds no further question.
    lade(b.nr);
    s.btnLinksRechtsClick(nullptr);
    EXPECT_EQ(fragen.size(), 5);
    EXPECT_FALSE(s.Bereitsabfrage);
    lade(c.nr);
    s.btnLinksRechtsClick(nullptr);
    EXPECT_EQ(fragen.size(), 5);
    EXPECT_EQ(druckliste(), (QList<int32_t>{a.nr, b.nr, c.nr}));
    EXPECT_EQ(s.lAnzahlRechts->text(), QStringLiteral("3"));

    // A new screen tests again, only QSOs not yet in the print list.
    Tauswahlqso &neu = oeffne();
    EXPECT_TRUE(neu.Bereitsabfrage);
    lade(a.nr);
    neu.btnLinksRechtsClick(nullptr);
    // Still five: a is already in the print list, so the duplicate is recognised before the
    // question about printed labels is asked.
    EXPECT_EQ(fragen.size(), 5);
    // The first answer goes to the question about emptying the print list (the sixth box), the
    // second to the question about the printed label (the seventh). With the list emptied a is no
    // longer a duplicate, so the text of the very first question returns, and No leaves the list
    // empty.
    antworten = {QStringLiteral("BitBtnJa"), QStringLiteral("BitBtnNein")};
    neu.btnRechtsLeeren->click();
    lade(a.nr);
    neu.btnLinksRechtsClick(nullptr);
    ASSERT_EQ(fragen.size(), 7);
    EXPECT_EQ(fragen[6], fragen[0]);
    EXPECT_TRUE(druckliste().isEmpty());
}

TEST_F(AuswahlQSOTest, MovingTwiceGivesOneCopyFromAStandardLogbookAndFromAnother)
{
    const GenQSO a =
        neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    Tauswahlqso &s = oeffne();
    // The first round must take the QSO over and the second must report it as a duplicate,
    // although lade loads the record afresh each time.
    for (int i = 0; i < 2; ++i) {
        lade(a.nr);
        EXPECT_EQ(s.UebernehmeQSO(nullptr), i == 0 ? qdprint::UebernahmeErgebnis::Uebernommen
                                                   : qdprint::UebernahmeErgebnis::Doppelt);
    }
    EXPECT_EQ(druckliste(), QList<int32_t>{a.nr});
    screen.reset();

    // Another logbook format: its print-list copies get numbers of their own and still name
    // their logbook QSO, which stands in the list once.
    auto fremd = neuesProjekt(QStringLiteral("Fremd"), [](TLLogbuch &LL) {
        // A project in the separated text format with ';' as separator. It needs a project of its
        // own because the fixture's one has the standard format.
        LL.DateiTyp = qdqso::kDateiTypTrenn;
        LL.Trennz = ';';
    });
    {
        TdbQSO q(fremd.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        // The QSO is added with no field set, so call, date or mode cannot be what identifies it
        // as a duplicate below.
        q.Clear();
        ASSERT_TRUE(q.Add(eDBAddStd, true));
    }
    Tauswahlqso &f = oeffne(fremd.get());
    ASSERT_TRUE(f.dbQSOL->Erste(1, eDBLimitAll));
    EXPECT_EQ(f.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
    EXPECT_EQ(f.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Doppelt);
    // druckliste would read the fixture's project here, so the count comes from the screen itself.
    EXPECT_EQ(f.anzahlDruckliste(), 1);
    screen.reset(); // before its project
}

// Shown, both lists stand on their last entry, so the move button takes the newest QSO.
TEST_F(AuswahlQSOTest, TheListsOpenOnTheirLastEntry)
{
    neuesQSO(projekt.get(), QStringLiteral("DL1AAA"), QStringLiteral("01.03.2024"));
    const GenQSO b =
        neuesQSO(projekt.get(), QStringLiteral("DL2BBB"), QStringLiteral("02.03.2024"));
    Tauswahlqso &s = oeffne();
    int ref = 0;
    // Compares the reference of the list's current row with the record number of the newest QSO.
    // GetRef can fail while the list is not filled yet, which counts as not there.
    const auto aufLetztem = [&] { return s.BrowLinks->GetRef(ref) && ref == b.nr; };
    QElapsedTimer uhr;
    uhr.start();
    // The list gets to its last row while events are processed, so the loop drives the event queue
    // in slices of up to 20 ms and gives up after 20 seconds. Clicking without this wait could act
    // on another row or on none.
    while (!aufLetztem() && uhr.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(aufLetztem()) << ref;
    ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "no question expected"; });
    // A real click on the button, unlike the calls without sender: it moves the row that is
    // current in the visible list.
    s.btnLinksRechts->click();
    EXPECT_EQ(druckliste(), QList<int32_t>{b.nr});
}

TEST_F(AuswahlQSOTest, MarkedMoveAsksOnceAndNoKeepsTheMarks)
{
    QList<int32_t> nrs;
    for (int i = 0; i < 5; ++i)
        nrs << neuesQSO(projekt.get(), QStringLiteral("DL%1AA").arg(i),
                        QStringLiteral("01.02.2024"))
                   .nr;
    Tauswahlqso &s = oeffne();
    // Marks are written straight into dbSelect. Each needs the reference of the record just found
    // in dbQSOL, so FindeNr has to come before SetRef. Clear empties the record buffer, not the
    // table; otherwise the count of three further down could not be reached.
    for (int i : {1, 3, 4}) {
        s.dbSelect->Clear();
        ASSERT_TRUE(s.dbQSOL->FindeNr(nrs[i]));
        s.dbSelect->SetRef(s.dbQSOL->getWorkRefNr());
        ASSERT_TRUE(s.dbSelect->Add(eDBAddStd));
    }
    QStringList fragen;
    {
        // press runs the given function on the form first and then presses the named button, so
        // the label text is read while the box is open.
        ModalAnswer nein(press(QStringLiteral("BitBtnNein"),
                               [&](TqvForm &f) { fragen << labelText(f, "Label2"); }));
        s.btnLinksRechtsClick(s.btnLinksRechts);
    }
    EXPECT_EQ(fragen, QStringList{QStringLiteral("3 selektierte Datensätze übernehmen?")});
    // A No must cost the user nothing: the three marks stay and nothing is copied. The following
    // Yes can therefore work on the same marks without setting them again.
    EXPECT_EQ(s.anzahlMarkiert(), 3);
    EXPECT_TRUE(druckliste().isEmpty());
    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        s.btnLinksRechtsClick(nullptr);
        // One box for three QSOs: the question belongs to the whole move and not to the single
        // QSO.
        EXPECT_EQ(ja.calls, 1);
    }
    // After a successful move the marks are removed, in the table and in the shown count. The
    // print list holds the marked QSOs 1, 3 and 4 and not 0 and 2.
    EXPECT_EQ(s.anzahlMarkiert(), 0);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("0"));
    EXPECT_EQ(druckliste(), (QList<int32_t>{nrs[1], nrs[3], nrs[4]}));

    // One marked row is asked for in the singular.
    s.dbSelect->Clear();
    ASSERT_TRUE(s.dbQSOL->FindeNr(nrs[0]));
    s.dbSelect->SetRef(s.dbQSOL->getWorkRefNr());
    ASSERT_TRUE(s.dbSelect->Add(eDBAddStd));
    fragen.clear();
    {
        ModalAnswer nein(press(QStringLiteral("BitBtnNein"),
                               [&](TqvForm &f) { fragen << labelText(f, "Label2"); }));
        s.btnLinksRechtsClick(s.btnLinksRechts);
    }
    EXPECT_EQ(fragen, QStringList{QStringLiteral("1 selektierten Datensatz übernehmen?")});
}

// The criteria run over a generated logbook against an evaluator of the conditions.
TEST_F(AuswahlQSOTest, CriteriaRunMovesExactlyTheQSOsTheConditionsSelect)
{
    // Besides the three wanted prefixes there are near misses such as DK, ON and OE, which share
    // just the first letter. The names hold the edge values for "after M": M itself, an empty
    // text, umlauts, a quote and the SQL wildcards.
    const QStringList praefixe = {"DL", "OK", "F", "G", "DK", "ON", "OE", "HB9"};
    const QStringList modi = {"CW", "SSB", "FT8", "RTTY"};
    const QStringList namen = {"Anna", "Max",  "Zoe", "Müller", "O'Brien",
                               "",     "Lutz", "M",   "Ödön",   "50%_x"};
    std::vector<GenQSO> log;
    {
        // 5000 records are written without a flush for each, through the cache and with the fast
        // add; EndCache closes the batch. The record number can be read after each add all the
        // same.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        q.StartCache(false);
        for (int i = 0; i < 5000; ++i) {
            GenQSO g;
            // Prefix, digit and two letters, all derived from i. For i = 261 the prefix is number
            // 5 (ON), the digit 1, the first letter A (26 % 26 = 0) and the second B (261 / 260 =
            // 1): ON1AB.
            g.call = praefixe[i % praefixe.size()] + QString::number(i % 10) +
                     QString(QChar(u'A' + (i / 10) % 26)) + QString(QChar(u'A' + (i / 260) % 26));
            // 37 and 366 have no common factor, so the steps reach each day of the leap year 2024
            // before one repeats. For i = 10 the offset is 370 % 366 = 4, which gives 05.01.2024.
            const QDate d = QDate(2024, 1, 1).addDays((i * 37) % 366);
            g.datum = d.toString(QStringLiteral("dd.MM.yyyy"));
            // The division by 3 keeps the mode from running in step with the prefix. With i % 4
            // alone, DL (i % 8 = 0) would have CW and nothing else, and the combination of the two
            // conditions would hardly be tested.
            g.mode = modi[(i / 3) % modi.size()];
            g.name = namen[(i * 7) % namen.size()];
            q.Clear();
            q.LbSet(1, g.datum);
            q.LbSet(44, QStringLiteral("10:00:00"));
            q.LbSet(2, g.call);
            q.LbSet(16, g.mode);
            q.LbSet(18, QStringLiteral("7.01"));
            // The name goes into column 20 here, the QTH that the second exclusion tests, not into
            // column 19 as in neuesQSO.
            q.LbSet(20, g.name);
            ASSERT_TRUE(q.Add(eDBAddFast, false)) << i;
            g.nr = q.getAutore();
            log.push_back(g);
        }
        q.EndCache(true);
    }
    // Only if: call begins with one of three prefixes (row 2 empty) and the date is before
    // 01.10.2024. Not if: mode FT8 and QTH after "M" - both at once. The QTH has no SQL column
    // of its own: the mode alone must not exclude QSOs in the pre-selection.
    ToSetupWeitere *w = oSetups->getWeitere();
    // The prefixes are given as a list with commas, once with a blank before F; the evaluator
    // below expects that blank to be ignored. Row 1 of the array stays empty between two used
    // rows, and the gap must not end the evaluation.
    w->AuswahlQSOEintraegeNur[0] = zeile(feldIndex(2), 8, QStringLiteral("DL,OK, F"));
    w->AuswahlQSOEintraegeNur[2] = zeile(feldIndex(1), 2, QStringLiteral("01.10.2024"));
    w->AuswahlQSOEintraegeNicht[0] = zeile(feldIndex(16), 0, QStringLiteral("FT8"));
    w->AuswahlQSOEintraegeNicht[1] = zeile(feldIndex(20), 3, QStringLiteral("M"));

    // The expectation is worked out in plain C++ from the remembered values, without the database,
    // so that it cannot share an error with the code under test.
    QSet<int32_t> erwartet;
    const QDate grenze(2024, 10, 1);
    for (const GenQSO &g : log) {
        const bool nur =
            (g.call.startsWith(QLatin1String("DL")) || g.call.startsWith(QLatin1String("OK")) ||
             g.call.startsWith(QLatin1String("F"))) &&
            QDate::fromString(g.datum, QStringLiteral("dd.MM.yyyy")) < grenze;
        // Both conditions must hold to exclude a QSO. The comparison is on upper case and strict:
        // "M" itself is not after "M", while "Max", "Müller" and "Ödön" are, and "Lutz", "50%_x"
        // and the empty text are not.
        const bool nicht = g.mode == QLatin1String("FT8") && g.name.toUpper() > QLatin1String("M");
        if (nur && !nicht)
            erwartet.insert(g.nr);
    }
    // Guards the test data: with an empty or tiny expectation the comparison at the end would say
    // little.
    ASSERT_GT(erwartet.size(), 100);
    // At least one wanted QSO must have mode FT8 and a QTH not after "M". Without such a record, a
    // pre-selection that drops FT8 by the mode alone would pass unnoticed.
    ASSERT_TRUE(std::any_of(log.begin(), log.end(), [&](const GenQSO &g) {
        return g.mode == QLatin1String("FT8") && erwartet.contains(g.nr);
    }));

    Tauswahlqso &s = oeffne();
    // A mark set before the run stays untouched by it.
    ASSERT_TRUE(s.dbQSOL->FindeNr(log[3].nr));
    s.dbSelect->Clear();
    s.dbSelect->SetRef(s.dbQSOL->getWorkRefNr());
    ASSERT_TRUE(s.dbSelect->Add(eDBAddStd));
    {
        ModalAnswer ok(press(QStringLiteral("btnOK")));
        s.DatenauswahlAusfuehren();
        // Exactly one form, the criteria dialog: no question for each QSO and no report of failed
        // copies.
        EXPECT_EQ(ok.calls, 1) << ok.classes.join(',').toStdString();
    }
    const QList<int32_t> ist = druckliste();
    // The size is compared separately because the set below swallows duplicates; a QSO copied
    // twice would be seen here and not there.
    EXPECT_EQ(ist.size(), erwartet.size());
    EXPECT_EQ(QSet<int32_t>(ist.begin(), ist.end()), erwartet);
    EXPECT_EQ(s.anzahlMarkiert(), 1);
    EXPECT_EQ(s.lAnzahlRechts->text(), QString::number(erwartet.size()));
    EXPECT_FALSE(s.InFilter);
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
}

TEST_F(AuswahlQSOTest, BadCriteriaValuesMoveNothingWrongAndCrashNothing)
{
    const GenQSO a = neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"),
                              QStringLiteral("CW"), QStringLiteral("O'Brien"));
    const GenQSO b = neuesQSO(projekt.get(), QStringLiteral("DL2XY"), QStringLiteral("03.05.2024"),
                              QStringLiteral("CW"), QStringLiteral("50%_ab"));
    const GenQSO c = neuesQSO(projekt.get(), QStringLiteral("DL3Z"), QStringLiteral("03.05.2024"),
                              QStringLiteral("CW"), QStringLiteral("Müller"));
    // Each case is one condition on column 19 with the record numbers it must select. % and _ have
    // to count as ordinary characters: read as SQL wildcards, a contains search for % would return
    // the three QSOs and not just b. The last three values are overlong, contain a null character
    // or contain quotes, and must select nothing.
    struct Fall
    {
        int op;
        QString wert;
        QList<int32_t> soll;
    } faelle[] = {
        {0, QStringLiteral("O'Brien"), {a.nr}},
        {8, QStringLiteral("50%"), {b.nr}},
        {8, QStringLiteral("50%_"), {b.nr}},
        {6, QStringLiteral("%"), {b.nr}},
        {6, QStringLiteral("_"), {b.nr}},
        {0, QStringLiteral("müller"), {c.nr}},
        {0, QString(255, QLatin1Char('x')), {}},
        {0, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {}},
        {0, QStringLiteral("x' OR '1'='1"), {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.wert.toStdString());
        oSetups->getWeitere()->AuswahlQSOEintraegeNur[0] = zeile(feldIndex(19), f.op, f.wert);
        Tauswahlqso &s = oeffne();
        // The print list belongs to the project and outlives the screen, so it still holds the
        // hits of the case before. Without emptying it those would be counted again.
        s.dbQSOR->LeereTabelle(false);
        {
            ModalAnswer ok(press(QStringLiteral("btnOK")));
            s.DatenauswahlAusfuehren();
        }
        QList<int32_t> ist = druckliste();
        // The order of the list is not what is tested here, so it is sorted before the comparison.
        std::sort(ist.begin(), ist.end());
        EXPECT_EQ(ist, f.soll);
        EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
    }
}

TEST_F(AuswahlQSOTest, StopKeepsTheMovedQSOsAndEveryExitDetachesTheLogbook)
{
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        q.StartCache(false);
        for (int i = 0; i < 1000; ++i) {
            q.Clear();
            q.LbSet(1, QStringLiteral("01.02.2024"));
            q.LbSet(2, QStringLiteral("DL%1X").arg(i));
            ASSERT_TRUE(q.Add(eDBAddFast, false));
        }
        q.EndCache(true);
    }
    Tauswahlqso &s = oeffne();
    QStringList waehrend;
    int aufrufe = 0;
    // The run calls this hook while it works. The replacement lasts as long as the object
    // nachrichten, that is to the end of the test, but the counter equals 3 just once, so the
    // later runs are not stopped.
    auto nachrichten = qdprint::auswahlQSODienste().Nachrichten.scoped([&] {
        if (++aufrufe == 3) {
            // The attached databases are noted inside the run, since the logbook is detached again
            // when it ends. This proves that the checks for SecondaryDB afterwards look for the
            // right name.
            waehrend = angehaengt();
            EXPECT_EQ(s.btnAuswahl->text(), QStringLiteral("Stop"));
            s.btnAuswahl->click(); // the second click on the running button
        }
    });
    {
        ModalAnswer ok(press(QStringLiteral("btnOK")));
        s.DatenauswahlAusfuehren();
    }
    EXPECT_TRUE(waehrend.contains(QStringLiteral("SecondaryDB")));
    // 300 of 1000: the third call of the hook comes after 300 QSOs, one call per hundred. What had
    // been moved before the stop is kept.
    EXPECT_EQ(druckliste().size(), 300);
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
    EXPECT_FALSE(s.InFilter);
    EXPECT_EQ(s.btnAuswahl->text(), QStringLiteral("QSO-|Auswahl"));
    EXPECT_FALSE(s.Fortschritt->isVisible());

    // Cancelling the dialog: nothing attached, nothing moved, the settings unchanged.
    oSetups->getWeitere()->AuswahlQSOEintraegeNur[0] =
        zeile(feldIndex(2), 8, QStringLiteral("DL1"));
    {
        ModalAnswer abbruch([](TqvForm &f) {
            // The row is changed in the dialog before cancelling, so the check of "DL1" below
            // shows that the change was dropped and not merely that nobody made one.
            f.findChild<QComboBox *>(QStringLiteral("cbFeldNur1"))->setCurrentIndex(-1);
            f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
        });
        s.DatenauswahlAusfuehren();
    }
    EXPECT_EQ(druckliste().size(), 300);
    EXPECT_EQ(qdqso::bedingungText(oSetups->getWeitere()->AuswahlQSOEintraegeNur[0]),
              QStringLiteral("DL1"));
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));

    // A failing copy inside a run: counted, reported once, the run goes on.
    int n = 0;
    auto kopie = qdprint::auswahlQSODienste().Kopiere.scoped([&](TdbQSO &z, TdbQSO &q) {
        // Every fourth copy is reported as failed without CopyFrom being called. With 1000 QSOs
        // that makes 250 failures and 750 copies, the numbers expected below.
        return ++n % 4 != 0 && z.CopyFrom(&q, eDBcopyAddFastChecked, false, QString(), false);
    });
    // The 300 QSOs of the stopped run must go first, or they would be duplicates and the run would
    // not try 1000 copies. The condition DL1 is removed for the same reason.
    s.dbQSOR->LeereTabelle(false);
    oSetups->getWeitere()->AuswahlQSOEintraegeNur[0] = qdprint::leereZeile();
    QStringList klassen, texte;
    {
        ModalAnswer antwort([&](TqvForm &f) {
            klassen << QString::fromLatin1(f.metaObject()->className());
            if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnOK")))
                b->click();
            else {
                for (auto *l : f.findChildren<QLabel *>())
                    texte << l->text();
                f.close();
            }
        });
        s.DatenauswahlAusfuehren();
    }
    EXPECT_EQ(s.FehlgeschlageneKopien, 250);
    EXPECT_EQ(druckliste().size(), 750);
    // The dialog and one report, although 250 copies failed: failures are gathered and told at the
    // end.
    ASSERT_EQ(klassen.size(), 2);
    EXPECT_TRUE(texte.join(' ').contains(QStringLiteral("250 QSOs konnten nicht")))
        << texte.join('|').toStdString();
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
}

TEST_F(AuswahlQSOTest, AVanishedLogbookGivesAGermanMessageAndLeavesThePrintListAlone)
{
    const GenQSO a =
        neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    Tauswahlqso &s = oeffne();
    // One QSO is moved before the file disappears, so that the list has content which the failed
    // run could damage.
    lade(a.nr);
    ASSERT_EQ(s.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
    TdbTreiber *t = s.dbQSOL->getDB();
    const QString datei = t->SqLiteTreiber->getConnection()->database();
    // The file is renamed while the screen has it open. The run attaches the logbook by its path
    // and so no longer finds it.
    ASSERT_TRUE(QFile::rename(datei, datei + QStringLiteral(".weg")));
    const QStringList texte = kriterienLaufMitOK(s);
    EXPECT_TRUE(texte.join(' ').contains(QStringLiteral("Logbuchdatei")))
        << texte.join('|').toStdString();
    EXPECT_EQ(druckliste(), QList<int32_t>{a.nr});
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
    // The old name is restored so that the fixture finds its file when it cleans up.
    QFile::rename(datei + QStringLiteral(".weg"), datei);
}

TEST_F(AuswahlQSOTest, ColumnSetupKeepsTheFirst52EntriesAndAnEmptyListResets)
{
    TAuswahlQSOListensetupFkt &f = oAuswahlQSOListensetupFkt();
    // Sixty entries in the form "(01)  Feld", the number padded to two digits. Two are then
    // replaced: one with a number of three digits and one without a number, which must be stored
    // as 0 and not end the list.
    QStringList lang;
    for (int i = 1; i <= 60; ++i)
        lang << QStringLiteral("(%1)  Feld").arg(i, 2, 10, QLatin1Char('0'));
    lang[1] = QStringLiteral("(100)  Hundert");
    lang[2] = QStringLiteral("Gruppe ohne Nummer");
    f.SpeichereListeQSO(projekt.get(), lang);
    TLLogbuch LL;
    projekt->getLL_(LL);
    EXPECT_EQ(LL.QSOSpaltenIndexe[0], 1);
    EXPECT_EQ(LL.QSOSpaltenIndexe[1], 100);
    EXPECT_EQ(LL.QSOSpaltenIndexe[2], 0);
    // Index 51 is the last place and takes entry 52. Entries 53 to 60 have no place and are
    // dropped.
    EXPECT_EQ(LL.QSOSpaltenIndexe[51], 52);

    // An empty choice through the dialog: standard columns and widths 0 again.
    LL.QSOSpalten_[0] = 120;
    LL.QSOSpalten_[51] = 33;
    LL.LBSpaltenIndexe[0] = 2;
    projekt->setLL(LL);
    Tauswahlqso &s = oeffne();
    // Chooses the second list, the print list, and empties it in the dialog. The same steps are
    // then ended once with cancel and once with OK.
    auto leeren = [](TqvForm &d) {
        d.findChild<QComboBox *>(QStringLiteral("cbListe"))->setCurrentIndex(1);
        d.findChild<QAbstractButton *>(QStringLiteral("btnAlleLoeschen"))->click();
    };
    {
        ModalAnswer abbruch(press(QStringLiteral("btnAbbrechen"), leeren));
        s.Spalten();
    }
    projekt->getLL_(LL);
    EXPECT_EQ(LL.QSOSpaltenIndexe[1], 100);
    EXPECT_EQ(int16_t(LL.QSOSpalten_[0]), 120);
    {
        // OK without a chosen list keeps the form open and says why.
        QStringList hinweise;
        // No list is chosen, so OK brings up a second form. That one has no btnOK, lands in the
        // lower part of the handler and is recorded and closed. The setup form itself is still
        // open at the end, which leftOpen reports.
        ModalAnswer ohneWahl([&](TqvForm &f) {
            if (auto *ok = f.findChild<QPushButton *>(QStringLiteral("btnOK"))) {
                ok->click();
                return;
            }
            hinweise << QString::fromLatin1(f.metaObject()->className());
            f.setModalResult(mrOk);
        });
        s.Spalten();
        EXPECT_TRUE(ohneWahl.leftOpen);
        EXPECT_EQ(hinweise.size(), 1);
    }
    {
        ModalAnswer ok(press(QStringLiteral("btnOK"), leeren));
        s.Spalten();
    }
    projekt->getLL_(LL);
    // An emptied list is stored as index 0 with all widths checked here at 0, and the logbook
    // column set above survives. Read back through GetListeQSO, such a list yields the standard
    // columns instead of nothing.
    EXPECT_EQ(LL.QSOSpaltenIndexe[0], 0);
    EXPECT_EQ(int16_t(LL.QSOSpalten_[0]), 0);
    EXPECT_EQ(int16_t(LL.QSOSpalten_[51]), 0);
    EXPECT_EQ(LL.LBSpaltenIndexe[0], 2);
    QStringList standard;
    f.GetListeQSO(projekt.get(), standard);
    EXPECT_FALSE(standard.isEmpty());
}

// The row of the list whose entry is the field with that global column number.
static int zeileVonFeld(const QListWidget *l, int nr)
{
    for (int i = 0; i < l->count(); ++i)
        if (TAuswahlQSOListensetupFkt::SpaltenNr(l->item(i)->text()) == nr)
            return i;
    return -1;
}

// Reduces a list to its column numbers in display order, so that contents and order can be
// compared in one step.
static QList<int> spaltenNummern(const QListWidget *l)
{
    QList<int> r;
    for (int i = 0; i < l->count(); ++i)
        r << TAuswahlQSOListensetupFkt::SpaltenNr(l->item(i)->text());
    return r;
}

TEST_F(AuswahlQSOTest, ColumnSetupBuildsTheChosenListByArrowDropAndOrder)
{
    Tauswahlqso &s = oeffne();
    const auto bearbeiten = [](TqvForm &d) {
        auto *f = qobject_cast<TAuswahlQSOListensetupFormVx4 *>(&d);
        ASSERT_NE(f, nullptr);
        // Before a choice the place of the target list is shown, both lists are not.
        EXPECT_TRUE(f->ListeRechtsLeer->isVisibleTo(f));
        EXPECT_FALSE(f->ListeRechtsLB->isVisibleTo(f));
        EXPECT_FALSE(f->ListeRechtsQSO->isVisibleTo(f));
        EXPECT_FALSE(f->cbListe->placeholderText().isEmpty());
        ASSERT_GT(f->ListeLinks->count(), 3);
        // Snapshot of the print list before any action. Everything below works on the logbook
        // list, and the print list is compared with this at the end.
        const QList<int> druckVorher = spaltenNummern(f->ListeRechtsQSO);
        // A drop with no list chosen is not taken.
        f->ListeLinks->setCurrentRow(zeileVonFeld(f->ListeLinks, 2));
        // The first argument tells a drop from the left list (false) from a move within the target
        // list (true); the second is the row dropped on, with -1 for below the last entry.
        f->Ablegen(false, -1);
        EXPECT_EQ(spaltenNummern(f->ListeRechtsQSO), druckVorher);

        f->cbListe->setCurrentIndex(0);
        EXPECT_TRUE(f->ListeRechtsLB->isVisibleTo(f));
        EXPECT_FALSE(f->ListeRechtsLeer->isVisibleTo(f));
        // Shown as on the screen: drops reach only visible lists.
        f->show();
        QCoreApplication::processEvents();
        // Optional picture of the form for documentation or comparison by eye; without the
        // environment variable nothing is written.
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
            f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                           QStringLiteral("/listensetup.png"));
        }
        f->btnAlleLoeschen->click();
        EXPECT_EQ(f->ListeRechtsLB->count(), 0);

        // Arrow: call, then mode; a drop from the left list appends the date.
        f->ListeLinks->setCurrentRow(zeileVonFeld(f->ListeLinks, 2));
        f->btnPfeil->click();
        f->ListeLinks->setCurrentRow(zeileVonFeld(f->ListeLinks, 16));
        f->btnPfeil->click();
        f->ListeLinks->setCurrentRow(zeileVonFeld(f->ListeLinks, 1));
        // Row 0 is given as the target, yet the date ends up last: a drop from the left list
        // appends. The result is 2, 16, 1.
        f->Ablegen(false, 0);
        EXPECT_EQ(spaltenNummern(f->ListeRechtsLB), (QList<int>{2, 16, 1}));

        // Reordering by drops within the list: date onto the first entry, call below the last.
        f->ListeRechtsLB->setCurrentRow(2);
        f->Ablegen(true, 0);
        EXPECT_EQ(spaltenNummern(f->ListeRechtsLB), (QList<int>{1, 2, 16}));
        f->ListeRechtsLB->setCurrentRow(1);
        f->Ablegen(true, -1);
        EXPECT_EQ(spaltenNummern(f->ListeRechtsLB), (QList<int>{1, 16, 2}));

        // "Löschen" takes the selected entry; its follower (or the new last) is selected.
        f->ListeRechtsLB->setCurrentRow(1);
        f->btnLoeschen->click();
        EXPECT_EQ(spaltenNummern(f->ListeRechtsLB), (QList<int>{1, 2}));
        EXPECT_EQ(f->ListeRechtsLB->currentRow(), 1);
        f->btnLoeschen->click();
        EXPECT_EQ(f->ListeRechtsLB->currentRow(), 0);
        f->ListeLinks->setCurrentRow(zeileVonFeld(f->ListeLinks, 2));
        f->btnPfeil->click();
        EXPECT_EQ(spaltenNummern(f->ListeRechtsLB), (QList<int>{1, 2}));
        // The print list was not touched.
        EXPECT_EQ(spaltenNummern(f->ListeRechtsQSO), druckVorher);
    };
    QStringList druckVorher;
    oAuswahlQSOListensetupFkt().GetListeQSO(projekt.get(), druckVorher);
    {
        ModalAnswer ok(press(QStringLiteral("btnOK"), bearbeiten));
        s.Spalten();
        EXPECT_EQ(ok.calls, 1);
        EXPECT_FALSE(ok.leftOpen);
    }
    TLLogbuch LL;
    projekt->getLL_(LL);
    // The stored columns are 1 and 2, and the 0 after them marks the end of the list.
    EXPECT_EQ(LL.LBSpaltenIndexe[0], 1);
    EXPECT_EQ(LL.LBSpaltenIndexe[1], 2);
    EXPECT_EQ(LL.LBSpaltenIndexe[2], 0);
    QStringList druckNachher;
    oAuswahlQSOListensetupFkt().GetListeQSO(projekt.get(), druckNachher);
    EXPECT_EQ(druckNachher, druckVorher);
    // The selection's logbook list reads its columns in that order.
    EXPECT_EQ(projekt->SpaltenNr2GlobCNr(1, eLbLog), 1);
    EXPECT_EQ(projekt->SpaltenNr2GlobCNr(2, eLbLog), 2);
    QStringList gelesen;
    oAuswahlQSOListensetupFkt().GetListeLogbuch(projekt.get(), gelesen);
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(TAuswahlQSOListensetupFkt::SpaltenNr(gelesen[0]), 1);

    // Escape after changes asks; "Nein" leaves both lists as they were.
    {
        QStringList fragen;
        // Escape opens the question from inside sendKey, so the handler is entered a second time
        // before its first call has returned. The message box is recognised first; the rest of the
        // handler is for the setup form. That makes two calls in total.
        ModalAnswer esc([&](TqvForm &d) {
            if (d.inherits("MessageDialogForm")) {
                fragen << qdtest::beschriftungen(d);
                d.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"))->click();
                return;
            }
            auto *f = qobject_cast<TAuswahlQSOListensetupFormVx4 *>(&d);
            f->cbListe->setCurrentIndex(0);
            f->btnAlleLoeschen->click();
            f->cbListe->setCurrentIndex(1);
            f->btnAlleLoeschen->click();
            sendKey(d, Qt::Key_Escape);
        });
        s.Spalten();
        EXPECT_EQ(esc.calls, 2);
        ASSERT_EQ(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Änderungen speichern?"))) << qPrintable(fragen[0]);
        EXPECT_FALSE(esc.leftOpen);
    }
    TLLogbuch danach;
    projekt->getLL_(danach);
    EXPECT_EQ(0, std::memcmp(danach.LBSpaltenIndexe, LL.LBSpaltenIndexe, 52));
    EXPECT_EQ(0, std::memcmp(danach.QSOSpaltenIndexe, LL.QSOSpaltenIndexe, 52));
    EXPECT_EQ(0, std::memcmp(danach.QSOSpalten_, LL.QSOSpalten_, sizeof LL.QSOSpalten_));
}

TEST_F(AuswahlQSOTest, CriteriaDialogRowsAndEnabling)
{
    Tauswahlqso &s = oeffne();
    // Array rows count from 0, the widgets of the dialog from 1: row 1 appears in cbOpNur2 and
    // eWertNur2, row 3 in cbFeldNicht4. Field 250 lies beyond the list on purpose.
    oSetups->getWeitere()->AuswahlQSOEintraegeNur[1] = zeile(feldIndex(2), 8, QStringLiteral("DL"));
    oSetups->getWeitere()->AuswahlQSOEintraegeNicht[3] = zeile(250, 0, QStringLiteral("x"));
    {
        ModalAnswer ok(press(QStringLiteral("btnOK"), [](TqvForm &f) {
            auto *op = f.findChild<QComboBox *>(QStringLiteral("cbOpNur2"));
            auto *wert = f.findChild<QLineEdit *>(QStringLiteral("eWertNur2"));
            EXPECT_EQ(wert->text(), QStringLiteral("DL"));
            EXPECT_EQ(op->count(), 15);
            EXPECT_EQ(op->itemText(0), QStringLiteral("gleich        [=]"));
            EXPECT_EQ(op->itemText(3), QStringLiteral("größer als  [>]"));
            // The operator for "empty" needs no value, so the input is switched off and the text
            // DL is removed. After OK the row is stored with that operator and an empty value.
            op->setCurrentIndex(qdprint::kOpLeer);
            EXPECT_FALSE(wert->isEnabled());
            EXPECT_TRUE(wert->text().isEmpty());
            // A field beyond the end of the list selects none.
            EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("cbFeldNicht4"))->currentIndex(), -1);
            EXPECT_FALSE(f.findChild<QComboBox *>(QStringLiteral("cbOpNicht4"))->isEnabled());
            // A field without an operator: the half-filled row is stored as it is, with field 0
            // and no operator.
            f.findChild<QComboBox *>(QStringLiteral("cbFeldNur3"))->setCurrentIndex(0);
        }));
        s.DatenauswahlAusfuehren();
    }
    const ToSetupWeitere *w = oSetups->getWeitere();
    EXPECT_EQ(w->AuswahlQSOEintraegeNur[1].opNr, qdprint::kOpLeer);
    EXPECT_TRUE(qdqso::bedingungText(w->AuswahlQSOEintraegeNur[1]).isEmpty());
    EXPECT_EQ(w->AuswahlQSOEintraegeNur[2].FeldNr, 0);
    EXPECT_EQ(w->AuswahlQSOEintraegeNur[2].opNr, qdprint::kKeinOp);
    // The row with the impossible field came up with no selection and is written back as an empty
    // row, so 250 does not remain in the settings.
    EXPECT_EQ(w->AuswahlQSOEintraegeNicht[3].FeldNr, qdprint::kKeinFeld);
    EXPECT_EQ(w->AuswahlQSOEintraegeNicht[3].opNr, qdprint::kKeinOp);
}

TEST_F(AuswahlQSOTest, ResetClearsTheRowsOnlyInTheDialogUntilOk)
{
    Tauswahlqso &s = oeffne();
    ToSetupWeitere *w = oSetups->getWeitere();
    w->AuswahlQSOEintraegeNur[0] = zeile(feldIndex(2), 8, QStringLiteral("DL1"));
    w->AuswahlQSOEintraegeNicht[1] = zeile(feldIndex(2), 8, QStringLiteral("OK"));
    // Makes a handler that presses reset, checks that the widgets are empty and then leaves the
    // dialog with the given button. It keeps just the pointer to the name, so pass a string
    // literal.
    const auto resetUnd = [](const char *knopf) {
        return [knopf](TqvForm &f) {
            f.findChild<QAbstractButton *>(QStringLiteral("btnReset"))->click();
            EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("cbFeldNur1"))->currentIndex(), -1);
            EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("cbOpNicht2"))->currentIndex(), -1);
            EXPECT_TRUE(f.findChild<QLineEdit *>(QStringLiteral("eWertNicht2"))->text().isEmpty());
            f.findChild<QAbstractButton *>(QLatin1String(knopf))->click();
        };
    };
    {
        ModalAnswer abbruch(resetUnd("btnAbbrechen"));
        s.DatenauswahlAusfuehren();
    }
    // After cancel both rows have their old values, although the dialog showed them as emptied.
    // The second run ends with OK and must clear all four rows of both groups.
    EXPECT_EQ(qdqso::bedingungText(w->AuswahlQSOEintraegeNur[0]), QStringLiteral("DL1"));
    EXPECT_EQ(qdqso::bedingungText(w->AuswahlQSOEintraegeNicht[1]), QStringLiteral("OK"));
    {
        ModalAnswer ok(resetUnd("btnOK"));
        s.DatenauswahlAusfuehren();
    }
    for (int i = 0; i < 4; ++i) {
        for (const PHListE &e : {w->AuswahlQSOEintraegeNur[i], w->AuswahlQSOEintraegeNicht[i]}) {
            EXPECT_EQ(e.FeldNr, qdprint::kKeinFeld) << i;
            EXPECT_EQ(e.opNr, qdprint::kKeinOp) << i;
            EXPECT_TRUE(qdqso::bedingungText(e).isEmpty()) << i;
        }
    }
    EXPECT_EQ(s.btnAuswahl->text(), QStringLiteral("QSO-|Auswahl"));
}

TEST_F(AuswahlQSOTest, EscapeOrClosingAsksBeforeChangedRowsAreDropped)
{
    Tauswahlqso &s = oeffne();
    ToSetupWeitere *w = oSetups->getWeitere();
    // The first case leaves the row unchanged and expects no question. The others type one
    // character and go through the three answers, where the Cancel of the question is the one that
    // keeps the dialog open.
    const struct
    {
        const char *getippt;     // typed after the value of row 1, or nothing
        bool schliessen;         // the window's close button instead of Escape
        const char *antwort;     // the button pressed in the question
        bool offenNachEsc;       // the dialog still open afterwards
        const char *gespeichert; // the value of row 1 in the settings afterwards
    } faelle[] = {
        {nullptr, false, nullptr, false, "DL1"},      {"X", false, "BitBtnNein", false, "DL1"},
        {"X", false, "BitBtnAbbrechen", true, "DL1"}, {"X", false, "BitBtnJa", false, "DL1X"},
        {"Y", true, "BitBtnNein", false, "DL1"},      {"Y", true, "BitBtnJa", false, "DL1Y"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.getippt ? fall.getippt : "-") +
                     (fall.schliessen ? " schliessen " : " Esc ") +
                     (fall.antwort ? fall.antwort : ""));
        // Set anew for each case, because a case answered with Yes leaves DL1X or DL1Y in the
        // settings.
        w->AuswahlQSOEintraegeNur[0] = zeile(feldIndex(2), 8, QStringLiteral("DL1"));
        QStringList fragen;
        bool offen = false;
        ModalAnswer antwort([&](TqvForm &f) {
            if (f.objectName() == QLatin1String("AuswahlQSOOptionenFormVx4")) {
                auto *wert = f.findChild<QLineEdit *>(QStringLiteral("eWertNur1"));
                wert->setFocus();
                if (fall.getippt) {
                    // The End key puts the cursor behind the text and drops a selection, so the
                    // typed character is appended: DL1 becomes DL1X.
                    QTest::keyClick(wert, Qt::Key_End);
                    QTest::keyClicks(wert, QLatin1String(fall.getippt));
                }
                if (fall.schliessen)
                    f.close();
                else
                    QTest::keyClick(wert, Qt::Key_Escape);
                // The question was opened and answered inside the key press or close above, so the
                // outcome is already known here. mrNone means the dialog is still open, and the
                // test then leaves it with its cancel button, which asks nothing: fragen still
                // holds one entry.
                offen = f.ModalResult() == mrNone;
                if (offen)
                    f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
                return;
            }
            fragen << labelText(f, "Label2");
            f.findChild<QAbstractButton *>(QLatin1String(fall.antwort))->click();
        });
        s.DatenauswahlAusfuehren();
        EXPECT_EQ(fragen, fall.antwort ? QStringList{QStringLiteral("Änderungen speichern?")}
                                       : QStringList{});
        EXPECT_EQ(offen, fall.offenNachEsc);
        EXPECT_EQ(qdqso::bedingungText(w->AuswahlQSOEintraegeNur[0]),
                  QLatin1String(fall.gespeichert));
    }
}

// The search dialog over the screen's two lists.
class SuchTest : public AuswahlQSOTest
{
protected:
    // The three QSOs overlap on purpose: the call of a is the beginning of the call of b, and the
    // column 7 values of b and c both begin with Ber. Each is also moved to the print list, so
    // both lists hold the same QSOs and one expectation serves for either.
    void SetUp() override
    {
        AuswahlQSOTest::SetUp();
        a = neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"),
                     QStringLiteral("CW"), QStringLiteral("Hans"), QStringLiteral("A01"));
        b = neuesQSO(projekt.get(), QStringLiteral("DL1ABC/P"), QStringLiteral("04.05.2024"),
                     QStringLiteral("CW"), QStringLiteral("Berta"), QStringLiteral("Berlin"));
        c = neuesQSO(projekt.get(), QStringLiteral("OK1XY"), QStringLiteral("05.05.2024"),
                     QStringLiteral("CW"), QStringLiteral("Bernd"), QStringLiteral("Bern2"));
        oeffne();
        for (const GenQSO *g : {&a, &b, &c}) {
            lade(g->nr);
            screen->UebernehmeQSO(nullptr);
        }
    }

    // Finds the position of a global column in the search field list. getSortItems and
    // SortlistIndex2GlobCNr_ must be given the same options, otherwise they count through
    // different lists. Answers -1 if the column is not offered.
    int sortIndex(int g)
    {
        QStringList ts;
        projekt->getSortItems(ts, nullptr, false, feldOptionBit(eProjectFeldKlein), false);
        for (int i = 0; i < ts.size(); ++i)
            if (projekt->SortlistIndex2GlobCNr_(i, feldOptionBit(eProjectFeldKlein), false,
                                                false) == g)
                return i;
        return -1;
    }

    // Runs the dialog; answers the autore of the row current in the list afterwards.
    int32_t suche(int g, const QString &text, bool sort, int wer, bool ok = true)
    {
        const int idx = sortIndex(g);
        EXPECT_GE(idx, 0) << g;
        ModalAnswer antwort(
            press(ok ? QStringLiteral("btnOK") : QStringLiteral("btnAbbrechen"), [&](TqvForm &f) {
                f.findChild<QComboBox *>(QStringLiteral("eSuchfeld"))->setCurrentIndex(idx);
                f.findChild<QCheckBox *>(QStringLiteral("eSort"))->setChecked(sort);
                f.findChild<QComboBox *>(QStringLiteral("ComboWer"))->setCurrentIndex(wer);
                f.findChild<QLineEdit *>(QStringLiteral("_eSuche"))->setText(text);
            }));
        TqvBrow *L = wer == 0 ? screen->BrowLinks : screen->BrowRechts;
        TdbQSO *T = wer == 0 ? screen->dbQSOL.get() : screen->dbQSOR.get();
        // The list is put on its first row before the search. A row other than the first
        // afterwards is therefore the work of the search, and a search that did nothing answers
        // with the first QSO.
        T->Clear();
        L->SetAndUpdateBrowser(0, eBrowRefErste, true);
        screen->Suche();
        int ref = 0;
        if (!L->GetRef(ref))
            return -1;
        // The reference is resolved in a fresh table of the same kind as the searched list. In
        // both lists the answer is the number of the logbook QSO, so it can be compared with a, b
        // and c directly.
        TdbQSO frisch(projekt.get(), wer == 0 ? eLbLog : eLbQSO, eDBFlushNein, eTreiberSQLite,
                      true);
        return frisch.reloadRef(ref) ? frisch.getAutore() : -1;
    }

    GenQSO a, b, c;
};

TEST_F(SuchTest, CallWithSuffixInLowerCaseFindsTheWholeCallWhenReSorted)
{
    // DL1ABC sorts directly before DL1ABC/P and is the first row anyway, so stopping at the base
    // call would be noticed.
    EXPECT_EQ(suche(2, QStringLiteral("dl1abc/p"), true, 0), b.nr);
    EXPECT_EQ(suche(2, QStringLiteral("ok1xy"), true, 1), c.nr);
    // The base call is found, but no call equals the whole term.
    EXPECT_FALSE(oSuchenQSOFkt().DoSuche(screen->BrowCtrlLinks.get(), QStringLiteral("ok1xy/p"),
                                         true, true));
    TLLogbuch LL;
    projekt->getLL_(LL);
    // OK also stores the chosen field and the tick for sorting in the label's settings; the cancel
    // test checks the opposite.
    EXPECT_EQ(LL.Suchindex, sortIndex(2));
    EXPECT_NE(LL.suchesortchecked, 0);
}

TEST_F(SuchTest, TextFieldWalkMatchesAnyCaseInBothListsAndAnEmptyTermFindsNothing)
{
    for (int wer : {0, 1}) {
        SCOPED_TRACE(wer);
        // Without sorting the rows are walked in order. "bern2" fits just c, while "BER" fits b
        // and c and must stop at b, the first of them. Both terms differ in case from the stored
        // text.
        EXPECT_EQ(suche(7, QStringLiteral("bern2"), false, wer), c.nr);
        EXPECT_EQ(suche(7, QStringLiteral("BER"), false, wer), b.nr);
        EXPECT_FALSE(
            oSuchenQSOFkt().DoSuche(screen->BrowCtrlLinks.get(), QString(), wer == 0, true));
    }
}

TEST_F(SuchTest, ADateOfDayAndMonthIsCompletedAgainstTodayAndMatchesOnlyThatDay)
{
    // Today is fixed at 1 June 2024, so 04.05 is completed to 04.05.2024. With the real clock the
    // year, and with it the result, would depend on the day of the test run. The empty function
    // further down restores the real clock.
    oDates().setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC); });
    EXPECT_EQ(suche(1, QStringLiteral("04.05"), false, 1), b.nr);
    EXPECT_EQ(suche(1, QStringLiteral("05.05"), false, 1), c.nr);
    oDates().setClock({});
    // One day after the last QSO: the search must report nothing instead of settling on the
    // nearest date.
    EXPECT_FALSE(oSuchenQSOFkt().DoSuche(screen->BrowCtrlLinks.get(), QStringLiteral("06.05.2024"),
                                         false, true));
}

// A year-first date is taken as the day it names, in both lists and both modes.
TEST_F(SuchTest, AYearFirstDateFindsItsDay)
{
    // Three spellings are searched in both modes and both lists, twelve searches in all. The third
    // has the day first and serves as the comparison for the two that begin with the year.
    for (const bool sort : {true, false})
        for (int wer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << sort << wer);
            EXPECT_EQ(suche(1, QStringLiteral("20240504"), sort, wer), b.nr);
            EXPECT_EQ(suche(1, QStringLiteral("2024-05-05"), sort, wer), c.nr);
            EXPECT_EQ(suche(1, QStringLiteral("04.05.2024"), sort, wer), b.nr);
        }
}

TEST_F(SuchTest, CancelStoresAndSearchesNothing)
{
    TLLogbuch vorher;
    projekt->getLL_(vorher);
    // The list stays on its first row.
    EXPECT_EQ(suche(2, QStringLiteral("OK1XY"), true, 0, false), a.nr);
    TLLogbuch nachher;
    projekt->getLL_(nachher);
    EXPECT_EQ(nachher.Suchindex, vorher.Suchindex);
    EXPECT_EQ(nachher.suchesortchecked, vorher.suchesortchecked);
}

TEST_F(AuswahlQSOTest, ALogbookLockedByAnotherProgramGivesAGermanMessage)
{
    const GenQSO a =
        neuesQSO(projekt.get(), QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"));
    neuesQSO(projekt.get(), QStringLiteral("DL2ABC"), QStringLiteral("03.05.2024"));
    Tauswahlqso &s = oeffne();
    lade(a.nr);
    ASSERT_EQ(s.UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
    const QString datei = s.dbQSOL->getDB()->SqLiteTreiber->getConnection()->database();
    // A second SQLite connection to the same file plays the other program. It bypasses the classes
    // of the application, so their own handling of connections cannot soften the lock.
    sqlite3 *fremd = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &fremd), SQLITE_OK);
    char *fehler = nullptr; // the other program holds the file for itself
    // The exclusive transaction keeps other connections off the file as long as it is open. CREATE
    // TABLE makes it really write; the table is not committed and disappears with the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(
                  fremd, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE sperre(x);",
                  nullptr, nullptr, &fehler),
              SQLITE_OK);
    const QStringList texte = kriterienLaufMitOK(s);
    EXPECT_TRUE(texte.join(' ').contains(QStringLiteral("gesperrt")))
        << texte.join('|').toStdString();
    sqlite3_exec(fremd, "ROLLBACK;", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps the file lock beyond the end of the transaction, so
    // the connection has to be closed as well before the logbook is free again.
    sqlite3_close(fremd);
    EXPECT_EQ(druckliste(), QList<int32_t>{a.nr});
    EXPECT_FALSE(angehaengt().contains(QStringLiteral("SecondaryDB")));
}

TEST_F(AuswahlQSOTest, DeleteClearMarkAllAndUnmark)
{
    QList<int32_t> nrs;
    for (int i = 0; i < 4; ++i)
        nrs << neuesQSO(projekt.get(), QStringLiteral("OK%1AA").arg(i),
                        QStringLiteral("01.03.2024"))
                   .nr;
    Tauswahlqso &s = oeffne();
    for (int32_t nr : nrs) {
        lade(nr);
        s.btnLinksRechtsClick(nullptr);
    }
    ASSERT_EQ(druckliste().size(), 4);

    // Delete in the logbook deletes nothing; in the print list it removes without a question.
    {
        ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "no question expected"; });
        // Both calls answer false. On the left this means that nothing happens and the logbook
        // keeps its four QSOs; on the right the entry has already been taken out when the call
        // returns, so the print list shrinks to three.
        EXPECT_FALSE(s.BrowLinks->Before_Loesch());
        EXPECT_EQ(s.anzahlLogbuch(), 4);
        EXPECT_FALSE(s.BrowRechts->Before_Loesch());
    }
    EXPECT_EQ(druckliste().size(), 3);
    EXPECT_EQ(s.lAnzahlRechts->text(), QStringLiteral("3"));

    // "rechts leeren": the question defaults to no.
    bool vorgabeJa = true;
    {
        ModalAnswer nein(press(QStringLiteral("BitBtnNein"), [&](TqvForm &f) {
            vorgabeJa = f.findChild<QPushButton *>(QStringLiteral("BitBtnJa"))->isDefault();
        }));
        s.btnRechtsLeeren->click();
    }
    EXPECT_FALSE(vorgabeJa);
    EXPECT_EQ(druckliste().size(), 3);
    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        s.btnRechtsLeeren->click();
    }
    EXPECT_TRUE(druckliste().isEmpty());
    EXPECT_EQ(s.lAnzahlRechts->text(), QStringLiteral("0"));

    s.btnAlleAuswaehlen->click();
    EXPECT_EQ(s.anzahlMarkiert(), 4);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("4"));
    s.btnAuswahlAufheben->click();
    EXPECT_EQ(s.anzahlMarkiert(), 0);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("0"));
}

TEST_F(AuswahlQSOTest, SwappedArrangementIsKeptForTheLabel)
{
    Tauswahlqso &s = oeffne();
    EXPECT_EQ(s.Teiler->orientation(), Qt::Horizontal);
    s.btnWechseln->click();
    EXPECT_EQ(s.Teiler->orientation(), Qt::Vertical);
    EXPECT_EQ(s.btnLinksRechts->toolTip(),
              QStringLiteral("aktuellen Eintrag in untere Liste kopieren"));
    // The screen is closed before the project is read again, and the check uses a second project
    // object loaded from the stored record. A vertical splitter there shows that the arrangement
    // was saved and not just kept in memory.
    screen.reset();
    auto wieder = std::make_unique<TdbProject>(eProjectProject, 0, eTreiberSQLite);
    ASSERT_TRUE(wieder->reloadRef(projekt->getWorkRefNr()));
    ASSERT_EQ(wieder->Name(), projekt->Name());
    Tauswahlqso &neu = oeffne(wieder.get());
    EXPECT_EQ(neu.Teiler->orientation(), Qt::Vertical);
    // The screen was opened on wieder, which ends with this test body, so it has to go before it.
    screen.reset();
}

TEST_F(AuswahlQSOTest, SavedSelectionReplacesAllEightRowsWithValuesOfAtMost100Characters)
{
    Tauswahlqso &s = oeffne();
    ToSetupWeitere *w = oSetups->getWeitere();
    // 150 characters go in and 100 are expected back after saving and loading. The second
    // condition sits in a middle row to show that rows keep their place.
    w->AuswahlQSOEintraegeNur[0] = zeile(feldIndex(2), 8, QString(150, QLatin1Char('D')));
    w->AuswahlQSOEintraegeNicht[2] = zeile(feldIndex(16), 0, QStringLiteral("FT8"));
    // Save the rows under a name, then cancel the criteria dialog.
    {
        // Two forms reach the handler. The one with the list is the form for saved sets and opens
        // from inside the click on btnSpeichern; when that click returns, the set is stored and
        // the criteria dialog can be cancelled.
        ModalAnswer antwort([&](TqvForm &f) {
            if (f.findChild<QListWidget *>(QStringLiteral("Liste"))) {
                f.findChild<QLineEdit *>(QStringLiteral("eName"))->setText(QStringLiteral("Satz"));
                f.findChild<QAbstractButton *>(QStringLiteral("BitBtnSpeichern"))->click();
                return;
            }
            f.findChild<QAbstractButton *>(QStringLiteral("btnSpeichern"))->click();
            f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
        });
        s.DatenauswahlAusfuehren();
    }
    // Other rows in the settings; loading the saved set replaces all eight.
    w->AuswahlQSOEintraegeNur.fill(zeile(feldIndex(19), 0, QStringLiteral("X")));
    w->AuswahlQSOEintraegeNicht.fill(zeile(feldIndex(19), 0, QStringLiteral("Y")));
    {
        ModalAnswer antwort([&](TqvForm &f) {
            if (f.findChild<QListWidget *>(QStringLiteral("Liste"))) {
                auto *liste = f.findChild<QListWidget *>(QStringLiteral("Liste"));
                ASSERT_EQ(liste->count(), 1);
                liste->setCurrentRow(0);
                // QListWidget sends itemClicked for a mouse click and not for setCurrentRow, so
                // the signal is sent by hand to make the form react as to a click.
                emit liste->itemClicked(liste->item(0));
                f.findChild<QAbstractButton *>(QStringLiteral("BitBtnLaden"))->click();
                return;
            }
            f.findChild<QAbstractButton *>(QStringLiteral("btnLaden"))->click();
            f.findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
        });
        s.DatenauswahlAusfuehren();
    }
    EXPECT_EQ(w->AuswahlQSOEintraegeNur[0].FeldNr, feldIndex(2));
    EXPECT_EQ(w->AuswahlQSOEintraegeNur[0].opNr, 8);
    EXPECT_EQ(qdqso::bedingungText(w->AuswahlQSOEintraegeNur[0]), QString(100, QLatin1Char('D')));
    for (int i : {1, 2, 3})
        EXPECT_EQ(w->AuswahlQSOEintraegeNur[i].FeldNr, qdprint::kKeinFeld) << i;
    EXPECT_EQ(qdqso::bedingungText(w->AuswahlQSOEintraegeNicht[2]), QStringLiteral("FT8"));
    EXPECT_EQ(w->AuswahlQSOEintraegeNicht[0].FeldNr, qdprint::kKeinFeld);
}
// On a full disk each action of the selection tells once what was not stored and why.
class AuswahlQSOPlatte : public AufVollerPlatte<AuswahlQSOTest>
{
};

TEST_F(AuswahlQSOPlatte, EachActionOnAFullDiskGivesOneBoxThatSaysWhatFailedAndWhy)
{
    QList<int32_t> nrs;
    for (int i = 0; i < 3; ++i)
        nrs << neuesQSO(projekt.get(), QStringLiteral("DL%1AB").arg(i),
                        QStringLiteral("02.03.2024"))
                   .nr;
    Tauswahlqso &s = oeffne();
    // the list's current QSO is the last: the first two go to the print list
    for (int i = 0; i < 2; ++i) {
        lade(nrs[i]);
        s.btnLinksRechtsClick(nullptr);
    }
    ASSERT_EQ(druckliste().size(), 2);

    // Each case names a button through a pointer to member, whether marks are set beforehand and
    // the sentence the message must contain. The first two use the same button and differ only in
    // the marks, which lead to different sentences.
    const struct
    {
        const char *was;
        bool markiert; // the marks before the action
        TqvBitBtn *Tauswahlqso::*knopf;
        const char *satz; // what the one box says was not stored
    } faelle[] = {
        {">", false, &Tauswahlqso::btnLinksRechts,
         "Ein QSO konnte nicht in die Liste der auszudruckenden Einträge übernommen werden"},
        {"> with marks", true, &Tauswahlqso::btnLinksRechts,
         "Die markierten QSOs konnten nicht in die Liste der auszudruckenden Einträge "
         "übernommen werden"},
        {"Auswahl aufheben", true, &Tauswahlqso::btnAuswahlAufheben,
         "Die Markierungen konnten nicht aufgehoben werden"},
        {"alle auswählen", false, &Tauswahlqso::btnAlleAuswaehlen,
         "Die QSOs konnten nicht markiert werden"},
        {"Eintrag entfernen", false, &Tauswahlqso::btnRechtsEntfernen,
         "Der Eintrag konnte nicht aus der Liste der auszudruckenden Einträge entfernt werden"},
        {"rechts leeren", false, &Tauswahlqso::btnRechtsLeeren,
         "Die Liste der auszudruckenden Einträge konnte nicht geleert werden"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        (f.markiert ? s.btnAlleAuswaehlen : s.btnAuswahlAufheben)->click();
        // The marks are set or removed while the disk still has room, since this step writes too.
        // All three QSOs or none are marked before the action starts.
        ASSERT_EQ(s.anzahlMarkiert(), f.markiert ? 3 : 0);
        meldungen.clear();
        dialoge.clear();
        // The disk is full just for the one click. Preparing the next case and the final check
        // must be able to write and read normally.
        platte->voll = true;
        (s.*f.knopf)->click();
        platte->voll = false;
        // Messages and dialogs are collected in two lists and count together here. Texts with a
        // question mark are the confirmations asked beforehand and are taken out, so exactly one
        // message may remain.
        QStringList alle = meldungen + dialoge;
        // the questions asked before are no messages
        alle.removeIf([](const QString &t) { return t.contains(QLatin1Char('?')); });
        EXPECT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
        // The failure is already recorded; without this the access to alle[0] would go past the
        // end of an empty list.
        if (alle.isEmpty())
            continue;
        EXPECT_TRUE(alle[0].contains(QString::fromUtf8(f.satz))) << alle[0].toStdString();
        EXPECT_TRUE(qdtest::nenntGrund(alle[0], "Der Datenträger ist voll"))
            << alle[0].toStdString();
    }
    // After six failed actions the print list still has the two QSOs from the start: none was
    // added, removed or lost halfway.
    EXPECT_EQ(druckliste().size(), 2);
}
} // namespace auswahlqso_test
