// The same-call QSL suggestion list: which QSOs are offered, the QSL-sent marks of the ticked
// ones, the window's OK question and the move of the selection screen behind its switch.
#include "print/LabelQSLVorschlagsliste.h"
#include "print/LabelQSLVorschlagslisteForm.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "data/dbSelect.h"
#include "data/oSetups.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "print/AuswahlQSOOptionenFkt.h"
#include "qso/dbqso_fixture.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "support/volldisk.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace qslvorschlag_test {

using namespace qdtest;

// "Ergebnis des Drucks": a QSO unticked is not dropped unasked. Escape or the close box ask;
// "Abbrechen" keeps the list with the untick, "Nein" cancels (nothing recorded), "Ja" confirms
// the ticks as OK does; untouched the list closes at once.
TEST(ErgebnisDesDrucks, EscapeOrTheCloseBoxAskBeforeAnUntickIsDropped)
{
    // Each case fixes whether a row is unticked (aendern), how the window is left (schliessbox or
    // Escape), which answers the questions get in turn (antworten) and whether the result counts
    // as taken (uebernommen).
    for (const auto &fall : qdtest::kVerlassenFaelle) {
        SCOPED_TRACE(testing::Message() << (fall.aendern ? "abgehakt " : "") << (fall.schliessbox ? "Schließbox " : "Esc ")
                                        << fall.antworten.join(',').toStdString());
        TLabelListeGedrucktCtrlRec R;
        R.nichtvx = true;
        R.liste_ts = {QStringLiteral("+1)DL1ABC 01.05.2024[K1]"),
                      QStringLiteral("+2)DL2XYZ 02.05.2024[K2]")};
        qdtest::Verlassen v;
        v.antworten = fall.antworten;
        // Declared outside the handler because the handler runs inside the modal call further
        // down, while the checks on both values follow once that call has returned.
        bool zu = false, offenAbgehakt = false;
        // The handler runs for each modal window. The question opened on leaving arrives here
        // nested, while the call for the list is still waiting in verlasse, so questions are
        // answered first and only the list goes on.
        ModalAnswer a([&](TqvForm &f) {
            if (v.beantworte(f))
                return;
            auto *e = qobject_cast<TLabelListeGedrucktForm *>(&f);
            ASSERT_TRUE(e) << f.metaObject()->className();
            ASSERT_EQ(e->liste->count(), 2);
            if (fall.aendern) {
                // The tick box of the second row, as the user clicks it.
                QListWidgetItem *zeile = e->liste->item(1);
                const QRect r = e->liste->visualItemRect(zeile);
                // The click aims 10 pixels right of the row's left edge, where the tick box is
                // expected. If the style draws it elsewhere the row is still ticked afterwards,
                // and the space key unticks it; after a click that worked the key must not follow,
                // as it would tick the row again.
                QTest::mouseClick(e->liste->viewport(), Qt::LeftButton, {},
                                  QPoint(r.left() + 10, r.center().y()));
                if (zeile->checkState() == Qt::Checked)
                    QTest::keyClick(e->liste, Qt::Key_Space);
                ASSERT_EQ(zeile->checkState(), Qt::Unchecked);
            }
            zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            // After "Abbrechen" the list is still open, so the untick can be read from the live
            // row. The second attempt to leave then uses up the next scripted answer.
            if (!zu && fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
                offenAbgehakt = e->liste->item(1)->checkState() == Qt::Unchecked;
                zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            }
            // Ends the modal loop if the list is still open. zu stays false, so the test fails at
            // its check below instead of hanging.
            if (!zu)
                e->btnabbruchvx4->click();
        });
        EXPECT_EQ(qdprint::ErgebnisDesDrucks()(R), fall.uebernommen);
        EXPECT_TRUE(zu);
        // A changed list must use exactly the scripted answers, one question for each; an
        // untouched one must ask nothing.
        EXPECT_EQ(v.fragen.size(), fall.aendern ? fall.antworten.size() : 0)
            << qPrintable(v.fragen.join('/'));
        if (fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen"))
            EXPECT_TRUE(offenAbgehakt);
        // Two rows with one unticked leave one result line, so a case that is taken over must also
        // be one that unticks.
        if (fall.uebernommen)
            EXPECT_EQ(R.liste_ts_ergebnis.size(), 1) << qPrintable(R.liste_ts_ergebnis.join('/'));
    }
}

namespace {

// Shared base of the tests: a logbook with the QSL marks set to known characters, plus helpers
// that turn QSO numbers and keys back into dates and marks. The tests compare dates because each
// QSO of standardLog has its own.
class VorschlagTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        QSOTabelleTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        // Both sets of selection entries are filled with blank lines, so that no entry left in the
        // setup can influence which QSOs the selection screen handles.
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
        TLLogbuch LL;
        // getLL_ fills a copy, so the change reaches the project only through setLL and is stored
        // only by Change. If that fails, the assertion ends SetUp and the test body does not run.
        projekt->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        projekt->setLL(LL);
        ASSERT_TRUE(projekt->Change(eDBChangeStd));
        ToSetupQSL q = *oSetups->getQSL();
        // The tests rest on these two characters: "Y" counts as sent and is never offered, "J"
        // counts as already marked for sending and is offered only with mitJa.
        q.QSLgesendet[0] = QLatin1Char('Y');
        q.QSLversenden[0] = QLatin1Char('J');
        q.QSLVorschlag = true;
        oSetups->setQSL(q);
    }
    void TearDown() override
    {
        // The screen holds a bare pointer to the project, so it must go before the base class
        // takes the project down. The stops after it run in the reverse order of the starts in
        // SetUp.
        screen.reset();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    // Adds a QSO; answers its QSO number (column 59).
    int32_t qso(const QString &call, const QString &datum, const QString &sent)
    {
        // Columns are addressed by number: 1 is the date, 2 the call, 13 the string of QSL-sent
        // marks. Clear comes first so that the new record starts without old values.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        q.Clear();
        q.LbSet(1, datum);
        q.LbSet(44, QStringLiteral("12:34:00"));
        q.LbSet(2, call);
        q.LbSet(13, sent);
        q.LbSet(16, QStringLiteral("CW"));
        q.LbSet(18, QStringLiteral("14.025"));
        // EXPECT instead of ASSERT because a function that returns a value cannot use ASSERT;
        // after a failed add the number returned means nothing.
        EXPECT_TRUE(q.Add(eDBAddStd, true));
        return q.LbGet(59).toInt();
    }
    QString sent(int32_t nr)
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        // "<fehlt>" keeps a QSO that was not found apart from one whose mark is empty, which
        // several tests expect.
        return q.FindeNr(nr) ? q.LbGet(13) : QStringLiteral("<fehlt>");
    }
    QString datumVonKey(const QString &key)
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        // An unknown key gives an empty date, which then shows up as a wrong entry in the compared
        // lists.
        return q.FindWithHauptKeyStr(key) ? q.LbGet(1) : QString();
    }
    // Reads the table the move writes to, as "call date" lines. They are sorted as text, so the
    // expectations do not depend on the order in which the QSOs were moved.
    QStringList drucklisteDaten()
    {
        QStringList r;
        TdbQSO t(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.LbGet(2) + QLatin1Char(' ') + t.LbGet(1);
        r.sort();
        return r;
    }

    // The moved QSO, two that may be offered and four that never are.
    void standardLog()
    {
        eigen = qso(QStringLiteral("DL1ABC"), QStringLiteral("01.05.2024"), QString());
        frei1 = qso(QStringLiteral("DL1ABC"), QStringLiteral("02.05.2024"), QString());
        // Column 13 can hold several characters. The "B" does not stop the QSO from being offered,
        // and a new mark is appended to it, so "B" becomes "BV" or "BJ" in the tests below.
        frei2 = qso(QStringLiteral("DL1ABC"), QStringLiteral("03.05.2024"), QStringLiteral("B"));
        nein = qso(QStringLiteral("DL1ABC"), QStringLiteral("04.05.2024"), QStringLiteral("N"));
        schonJ = qso(QStringLiteral("DL1ABC"), QStringLiteral("05.05.2024"), QStringLiteral("J"));
        gesendet = qso(QStringLiteral("DL1ABC"), QStringLiteral("06.05.2024"), QStringLiteral("Y"));
        // The call begins with DL1ABC, so a search that compared only the beginning would wrongly
        // offer this QSO.
        anders = qso(QStringLiteral("DL1ABCD"), QStringLiteral("07.05.2024"), QString());
    }
    // nr is the QSO to leave out, 0 leaves out none. Each line must come with a leading "+", that
    // is, preselected; its key is then looked up in the log to get the date.
    QStringList angeboteneDaten(bool mitJa, int32_t nr)
    {
        QStringList ts;
        oLabelQSLVorschlagslisteFkt().ErstelleListe(projekt.get(), ts, QStringLiteral("DL1ABC"), nr,
                                                    QLatin1Char('J'), mitJa);
        QStringList r;
        for (const QString &z : ts) {
            EXPECT_TRUE(z.startsWith(QLatin1Char('+'))) << z.toStdString();
            r << datumVonKey(TLabelListeGedrucktFktKey(z));
        }
        r.sort();
        return r;
    }
    // Cuts the key out of the square brackets: in "+1)DL1ABC a[k1]" the brackets stand at 11 and
    // 14, so mid(12, 2) gives "k1". A missing bracket gives an empty string.
    static QString TLabelListeGedrucktFktKey(const QString &z)
    {
        const int a = z.indexOf(QLatin1Char('['));
        const int b = z.indexOf(QLatin1Char(']'), a + 1);
        return a < 0 || b < 0 ? QString() : z.mid(a + 1, b - a - 1);
    }

    int32_t eigen = 0, frei1 = 0, frei2 = 0, nein = 0, schonJ = 0, gesendet = 0, anders = 0;
    std::unique_ptr<Tauswahlqso> screen;
};

} // namespace

TEST_F(VorschlagTest, OffersOnlyFurtherUnmarkedQSOsOfTheSameCall)
{
    standardLog();
    // A number of 0 would mean "leave out none" to the list, so the checks below would say nothing
    // about leaving out the moved QSO.
    ASSERT_GT(eigen, 0);
    ASSERT_NE(eigen, frei1);

    EXPECT_EQ(angeboteneDaten(false, eigen),
              (QStringList{QStringLiteral("02.05.2024"), QStringLiteral("03.05.2024")}));
    // With mitJa the "J" QSO comes too; "N" and the sent mark never do.
    EXPECT_EQ(angeboteneDaten(true, eigen),
              (QStringList{QStringLiteral("02.05.2024"), QStringLiteral("03.05.2024"),
                           QStringLiteral("05.05.2024")}));
    // Without a number the moved QSO itself is a candidate.
    EXPECT_EQ(angeboteneDaten(false, 0).size(), 3);

    // The raw lines are checked here because angeboteneDaten drops their numbers. These count the
    // offered QSOs from 1, without gaps for those passed over.
    QStringList ts;
    oLabelQSLVorschlagslisteFkt().ErstelleListe(projekt.get(), ts, QStringLiteral("DL1ABC"), eigen,
                                                QLatin1Char('J'), false);
    ASSERT_EQ(ts.size(), 2);
    EXPECT_TRUE(ts[0].startsWith(QStringLiteral("+1)")));
    EXPECT_TRUE(ts[1].startsWith(QStringLiteral("+2)")));
}

TEST_F(VorschlagTest, FindeEintraegeCountsByTheCondition)
{
    standardLog();
    TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    const TLabelQSLVorschlagslisteFkt &f = oLabelQSLVorschlagslisteFkt();
    // With the moved QSO left out, the second and third of May still qualify.
    EXPECT_TRUE(f.FindeEintraege(QStringLiteral("DL1ABC"), eigen, log, projekt.get(), false));
    // The other call's only QSO is the moved one.
    EXPECT_FALSE(f.FindeEintraege(QStringLiteral("DL1ABCD"), anders, log, projekt.get(), false));
    EXPECT_TRUE(f.FindeEintraege(QStringLiteral("DL1ABCD"), 0, log, projekt.get(), false));
    EXPECT_FALSE(f.FindeEintraege(QStringLiteral("OK1XY"), 0, log, projekt.get(), false));
    // An empty call must find nothing rather than match the whole log.
    EXPECT_FALSE(f.FindeEintraege(QString(), 0, log, projekt.get(), false));
}

TEST_F(VorschlagTest, ExecuteMarksTheTickedQSOsAndAnswersTheirKeys)
{
    standardLog();
    int gezeigt = 0;
    bool druckFlag = false;
    auto fenster = qdprint::QSLVorschlagsFenster().scoped(
        [&](TLabelQSLVorschlagslisteCtrlRec &R, bool QSLDruck) {
            ++gezeigt;
            druckFlag = QSLDruck;
            EXPECT_EQ(R.esetzen_c, QLatin1Char('J'));
            EXPECT_FALSE(R.nichtvx);
            // Result lines carry no tick sign, hence mid(1): "+2)..." is handed back as "2)...".
            EXPECT_EQ(R.liste_ts_vorschlag.size(), 2);
            // Only the later one ticked, with another character.
            for (const QString &z : R.liste_ts_vorschlag)
                if (datumVonKey(TLabelListeGedrucktFktKey(z)) == QLatin1String("03.05.2024"))
                    R.liste_ts_ergebnis << z.mid(1);
            // The character in the record on return is the one written, not the "J" from the
            // setup; the "BV" expected below depends on that.
            R.esetzen_c = QLatin1Char('V');
            return true;
        });
    TLabelQSLVorschlagslisteCtrl ctrl(projekt.get(), QStringLiteral("DL1ABC"), eigen, false, false);
    QStringList keys;
    EXPECT_TRUE(ctrl.Execute(&keys));
    EXPECT_EQ(gezeigt, 1);
    EXPECT_TRUE(druckFlag);
    // ASSERT, because the next line reads keys[0].
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(datumVonKey(keys[0]), QStringLiteral("03.05.2024"));
    EXPECT_EQ(sent(frei2), QStringLiteral("BV"));
    EXPECT_EQ(sent(frei1), QString());
    EXPECT_EQ(sent(eigen), QString());
}

TEST_F(VorschlagTest, CancelMarksNothingAndNothingToOfferShowsNoWindow)
{
    standardLog();
    int gezeigt = 0;
    auto fenster =
        qdprint::QSLVorschlagsFenster().scoped([&](TLabelQSLVorschlagslisteCtrlRec &R, bool) {
            ++gezeigt;
            // The result is filled although the window answers false. This shows that the answer
            // decides, not the list: the lines must be ignored on cancel.
            for (const QString &z : R.liste_ts_vorschlag)
                R.liste_ts_ergebnis << z.mid(1);
            return false;
        });
    QStringList keys;
    TLabelQSLVorschlagslisteCtrl ctrl(projekt.get(), QStringLiteral("DL1ABC"), eigen, false, false);
    EXPECT_FALSE(ctrl.Execute(&keys));
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(sent(frei1), QString());
    EXPECT_EQ(sent(frei2), QStringLiteral("B"));

    TLabelQSLVorschlagslisteCtrl leer(projekt.get(), QStringLiteral("DL1ABCD"), anders, false,
                                      false);
    // The only QSO with this call is the moved one, so Execute answers false before a window opens
    // and the count stays at 1.
    EXPECT_FALSE(leer.Execute(&keys));
    EXPECT_EQ(gezeigt, 1);
}

TEST_F(VorschlagTest, WindowShowsTheLinesAndOkWithoutTicksAsksFirst)
{
    TLabelQSLVorschlagslisteCtrlRec R;
    R.esetzen_c = QLatin1Char('J');
    // The leading sign sets the tick box, "+" ticked and "-" unticked, and is cut from the text
    // shown.
    R.liste_ts_vorschlag = {QStringLiteral("+1)DL1ABC a[k1]"), QStringLiteral("-2)DL1ABC b[k2]")};
    TLabelQSLVorschlagslisteForm form(nullptr, true);
    form.DatenInForm(R);
    ASSERT_EQ(form.liste->count(), 2);
    EXPECT_EQ(form.liste->item(0)->text(), QStringLiteral("1)DL1ABC a[k1]"));
    EXPECT_EQ(form.liste->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.liste->item(1)->checkState(), Qt::Unchecked);
    // isVisibleTo is used because the form itself is never shown in this test; isVisible would be
    // false for the panel in both states.
    EXPECT_FALSE(form.PanelSetzen->isVisibleTo(&form));
    EXPECT_TRUE(form.lErklaerung->text().contains(QStringLiteral("nicht als QSL gedruckt")));
    form.InitMitDaten(false);
    EXPECT_TRUE(form.PanelSetzen->isVisibleTo(&form));
    EXPECT_TRUE(form.lErklaerung->text().contains(QStringLiteral("QSL-Versand vorgemerkt")));

    form.lalleabwaehlenClick();
    QStringList fragen;
    // The handler captures this by reference, so changing the name later makes the same handler
    // press the other button.
    QString knopf = QStringLiteral("BitBtnJa");
    ModalAnswer antwort([&](TqvForm &f) {
        for (auto *l : f.findChildren<QLabel *>())
            fragen << l->text();
        f.findChild<QAbstractButton *>(knopf)->click();
    });
    // Yes: the window stays open for ticking.
    form.btnOKClick();
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(fragen.contains(QStringLiteral(
        "Es wurden keine QSOs angehakt für den QSL-Vermerk. Wollen Sie das nachholen?")));
    // The result must not be mrOk yet, or a modal run of the window would end here and the user
    // could not tick anything.
    EXPECT_NE(form.ModalResult(), mrOk);
    // No: OK with nothing chosen.
    knopf = QStringLiteral("BitBtnNein");
    form.btnOKClick();
    EXPECT_EQ(form.ModalResult(), mrOk);
    TLabelQSLVorschlagslisteCtrlRec aus;
    form.DatenAusForm(aus);
    EXPECT_TRUE(aus.liste_ts_ergebnis.isEmpty());

    form.lalleauswaehlenClick();
    form.esetzen->setText(QStringLiteral("V"));
    form.DatenAusForm(aus);
    EXPECT_EQ(aus.esetzen_c, QLatin1Char('V'));
    // Both lines come back without their sign, although the second came in with "-": what counts
    // is the tick at the time of reading.
    EXPECT_EQ(aus.liste_ts_ergebnis,
              (QStringList{QStringLiteral("1)DL1ABC a[k1]"), QStringLiteral("2)DL1ABC b[k2]")}));
}

TEST_F(VorschlagTest, TheWindowReadsTheTicksBackOnlyWhenItEndsWithOk)
{
    for (const char *knopf : {"btnOK", "btnAbbruch"}) {
        TLabelQSLVorschlagslisteCtrlRec R;
        R.esetzen_c = QLatin1Char('J');
        R.liste_ts_vorschlag = {QStringLiteral("+1)DL1ABC a[k1]"),
                                QStringLiteral("-2)DL1ABC b[k2]")};
        ModalAnswer antwort(press(QString::fromLatin1(knopf)));
        const bool ok = qdprint::QSLVorschlagsFenster()(R, true);
        EXPECT_EQ(antwort.calls, 1) << knopf;
        // One window only, of this class: with the first row ticked, OK must not raise the
        // question about missing ticks.
        EXPECT_EQ(antwort.classes, QStringList{QStringLiteral("TLabelQSLVorschlagslisteForm")});
        const bool mitOK = QLatin1String(knopf) == QLatin1String("btnOK");
        EXPECT_EQ(ok, mitOK) << knopf;
        // On cancel the result stays empty even though the first row was ticked when the window
        // closed.
        EXPECT_EQ(R.liste_ts_ergebnis,
                  mitOK ? QStringList{QStringLiteral("1)DL1ABC a[k1]")} : QStringList())
            << knopf;
    }
}

TEST_F(VorschlagTest, MoveOffersTheListOnlyBehindTheSwitchAndMovesTheTickedQSOs)
{
    standardLog();
    screen = std::make_unique<Tauswahlqso>(nullptr, projekt.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    int gezeigt = 0;
    auto fenster =
        qdprint::QSLVorschlagsFenster().scoped([&](TLabelQSLVorschlagslisteCtrlRec &R, bool) {
            ++gezeigt;
            for (const QString &z : R.liste_ts_vorschlag)
                if (datumVonKey(TLabelListeGedrucktFktKey(z)) == QLatin1String("02.05.2024"))
                    R.liste_ts_ergebnis << z.mid(1);
            return true;
        });

    // The switch is off in this program: the plain move, no list.
    ASSERT_TRUE(screen->dbQSOL->FindeNr(eigen));
    // The move acts on the QSO the left table stands on, so FindeNr has to come before each move.
    screen->btnLinksRechtsClick(nullptr);
    EXPECT_EQ(gezeigt, 0);
    EXPECT_EQ(drucklisteDaten(), QStringList{QStringLiteral("DL1ABC 01.05.2024")});
    EXPECT_FALSE(qdprint::UebernehmeMitVorschlag(*screen, nullptr, false));
    EXPECT_EQ(gezeigt, 0);

    // Switched on: the QSO and the ticked one move, the ticked one gets its mark.
    screen->dbQSOR->LeereTabelle(false);
    ASSERT_TRUE(drucklisteDaten().isEmpty());
    ASSERT_TRUE(screen->dbQSOL->FindeNr(eigen));
    EXPECT_TRUE(qdprint::UebernehmeMitVorschlag(*screen, nullptr, true));
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(drucklisteDaten(), (QStringList{QStringLiteral("DL1ABC 01.05.2024"),
                                              QStringLiteral("DL1ABC 02.05.2024")}));
    EXPECT_EQ(sent(frei1), QStringLiteral("J"));
    EXPECT_EQ(sent(eigen), QString());

    // The QSL setting off: no list even behind the switch.
    ToSetupQSL q = *oSetups->getQSL();
    q.QSLVorschlag = false;
    oSetups->setQSL(q);
    // With this QSO moved, the one of the first of May would still qualify, so the missing window
    // is due to the setting and not to an empty list.
    ASSERT_TRUE(screen->dbQSOL->FindeNr(frei2));
    EXPECT_FALSE(qdprint::UebernehmeMitVorschlag(*screen, nullptr, true));
    EXPECT_EQ(gezeigt, 1);
}

namespace {

// The suggestion list on a disk that can fail: every database opens on it.
class VorschlagPlatte : public qdtest::AufVollerPlatte<VorschlagTest>
{
};

} // namespace

// The move with the list: the user unticks the first suggestion and confirms while the disk
// fails. One box names the cause, no QSO is marked or moved, and the list comes back as the
// user left it; cancelled there, the move reports nothing moved; confirmed again on a sound
// disk, the user's choice is marked and moved.
TEST_F(VorschlagPlatte, AFailedMarkIsOneMessageAndTheListComesBackAsTheUserLeftIt)
{
    standardLog();
    screen = std::make_unique<Tauswahlqso>(nullptr, projekt.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    QStringList boxen;
    // One entry for each opening of the list, holding the ticks as the user finds them at that
    // moment.
    QList<QList<bool>> haken;
    // Runs one move: s names the way the disk fails, nullptr would leave it sound; nochmal chooses
    // OK or cancel when the list comes back.
    const auto bewege = [&](const PlattenFall *s, bool nochmal) {
        haken.clear();
        ModalAnswer a([&](TqvForm &f) {
            if (auto *l = qobject_cast<TLabelQSLVorschlagslisteForm *>(&f)) {
                QList<bool> h;
                for (int i = 0; i < l->liste->count(); ++i)
                    h << (l->liste->item(i)->checkState() == Qt::Checked);
                haken << h;
                if (haken.size() == 1) {
                    l->liste->item(0)->setCheckState(Qt::Unchecked);
                    // The fault is switched on only now, just before OK, so the list is still
                    // built on a sound disk and the failure hits the writing of the marks. Place
                    // and code are set before voll makes them take effect.
                    if (s) {
                        platte->stelle = s->stelle;
                        platte->fehler = s->code;
                        platte->voll = true;
                    }
                    l->findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
                    return;
                }
                // The second opening: the disk must be sound again before the button is pressed,
                // or a repeated OK would fail once more.
                platte->voll = false;
                l->findChild<QAbstractButton *>(nochmal ? QStringLiteral("btnOK")
                                                        : QStringLiteral("btnAbbruch"))
                    ->click();
                return;
            }
            // A window other than the list is taken as a message: its texts are kept and the first
            // known button closes it. Without such a button the result is set directly, so that
            // the modal loop still ends.
            boxen << qdtest::beschriftungen(f);
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
        EXPECT_TRUE(screen->dbQSOL->FindeNr(eigen));
        const bool bewegt = qdprint::UebernehmeMitVorschlag(*screen, nullptr, true);
        // Resets the disk even when the list did not come back, as the reads that follow need it
        // to work.
        platte->voll = false;
        return bewegt;
    };
    const QList<bool> beide{true, true}, zweiterNur{false, true};
    for (const PlattenFall &s : kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        boxen.clear();
        meldungen.clear();
        EXPECT_FALSE(bewege(&s, false));
        // A message may arrive as a window or through meldungen. Both are added up, so the same
        // failure reported both ways would count as two.
        const QStringList alle = boxen + meldungen;
        ASSERT_EQ(alle.size(), 1) << qPrintable(alle.join('\n'));
        EXPECT_TRUE(alle[0].contains(QString::fromUtf8(s.grund))) << qPrintable(alle[0]);
        EXPECT_TRUE(alle[0].contains(QStringLiteral("kein QSO vorgemerkt"))) << qPrintable(alle[0]);
        // The user must see the cause in plain words, with no text from the database engine mixed
        // in.
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(alle[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(alle[0]);
        // First opening with both ticked, second with the first one unticked: the user's choice
        // survives the failure.
        EXPECT_EQ(haken, (QList<QList<bool>>{beide, zweiterNur}));
        EXPECT_EQ(sent(frei1), QString());
        EXPECT_EQ(sent(frei2), QStringLiteral("B"));
        // Nothing marked and nothing moved also means that the next case starts from the same log.
        EXPECT_TRUE(drucklisteDaten().isEmpty());
    }
    // Confirmed again on a sound disk: the second suggestion is marked and moves with the QSO.
    boxen.clear();
    // The first OK fails and the second succeeds within the same call, so the move answers true
    // after a single message.
    EXPECT_TRUE(bewege(&kPlattenFaelle[1], true));
    EXPECT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(haken, (QList<QList<bool>>{beide, zweiterNur}));
    EXPECT_EQ(sent(frei1), QString());
    // One "J" behind the existing "B": a mark left over from the failed attempt would show as
    // "BJJ".
    EXPECT_EQ(sent(frei2), QStringLiteral("BJ"));
    EXPECT_EQ(drucklisteDaten(), (QStringList{QStringLiteral("DL1ABC 01.05.2024"),
                                              QStringLiteral("DL1ABC 03.05.2024")}));
}

} // namespace qslvorschlag_test
