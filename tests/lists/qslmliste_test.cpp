// The QSL-manager screens and imports: the entry dialog's checks, delete questions, grid rows
// and headers, MGR.DBF and the text list replacing their tables in one transaction.
#include "listendialoge.h"
#include "listentest.h"

#include <QScrollBar>
#include <QTableView>

#include "base/Dateidialoge.h"
#include "browse/qvBrow.h"
#include "lists/DatenListeForm.h"
#include "lists/DatenQSLM.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOFeldFormat.h"
#include "qso/standardprojekt.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <memory>

namespace qslmliste_test {

using namespace qdtest;

namespace {

// The tests drive the real dialogs and imports and then compare the whole table through inhalt(),
// so a row too many is noticed as well as a missing one.
class QSLMListeTest : public ListenTest
{
protected:
    // Returns the reference number of the new row, which the tests hand to Aendern and Loeschen.
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value;
    // after a failed Add the number means nothing.
    static int neu(enumQSLM liste, const QString &call, const QString &mgr,
                   const QString &hinweis = {})
    {
        TdbQSLM t(liste, eTreiberSQLite);
        t.Clear();
        t.SetRufz(call);
        t.SetManager(mgr);
        t.SetHinweis(hinweis);
        EXPECT_TRUE(t.Add(eDBAddStd)) << t.letzterFehler.toStdString();
        return t.getWorkRefNr();
    }

    // The entries of a list as "call=manager=note" in call order.
    static QStringList inhalt(enumQSLM liste)
    {
        TdbQSLM t(liste, eTreiberSQLite);
        QStringList r;
        // An empty table makes Erste answer false, so the result is an empty list. Empty fields
        // keep their separators: a call without manager and note reads "SHORT==".
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.Rufz() + QLatin1Char('=') + t.Manager() + QLatin1Char('=') + t.Hinweis();
        return r;
    }

    QString fixture(const QString &name) const
    {
        // The folder macro is joined to the text at compile time, so it has to be defined as a
        // string literal.
        return QStringLiteral(QD_FIXTURES_DIR "/lists/") + name;
    }
};

// Types call and manager into the entry dialog and presses OK; notes the warnings.
struct Eintrag
{
    QString call, manager;
    bool abbrechenNachWarnung = true;
};

// Only registers the handler under the form's class name; it runs later, when Neu or Aendern opens
// the form. Therefore d and the list behind gezeigt must still exist at that time, while e is
// copied because callers pass a temporary.
void eingabeAktion(ListenDialoge &d, const Eintrag &e, QStringList *gezeigt = nullptr)
{
    d.aktionen[QStringLiteral("TDatenQSLMEingForm")] = [&d, e, gezeigt](TqvForm &f) {
        auto &p = static_cast<TDatenQSLMEingForm &>(f);
        // What the form shows on opening is taken before the two setText calls overwrite it.
        if (gezeigt)
            *gezeigt = {p.lCaption2->text(), p.eCall->text(), p.eName->text()};
        p.eCall->setText(e.call);
        p.eName->setText(e.manager);
        // A refusal is recognised by two signs together: OK has added a message, and the form
        // still has no modal result. Counting from here keeps messages of earlier steps out of it.
        const int vorher = d.meldungen.size();
        p.btnOK->click();
        if (d.meldungen.size() > vorher && p.ModalResult() == 0) {
            // Cancelling what was typed asks first: no, nothing is stored.
            d.antwortJa = false;
            // Without this click a refused form would stay open and Neu or Aendern would not
            // return. The answer is set to yes afterwards, whatever it was before.
            p.btnAbbrechen->click();
            d.antwortJa = true;
        }
    };
}

TEST_F(QSLMListeTest, EntryRefusesShortCallsAndBlankManagersAndStoresTheCallTrimmed)
{
    // The limit of three characters applies to the trimmed call: "  AB  " is six characters long
    // and still refused, while "ABC" passes. A manager of eleven characters is not refused but cut
    // to ten, so "DL1ABCDEFGH" is stored as "DL1ABCDEFG".
    struct Fall
    {
        const char *call;
        const char *manager;
        const char *warnung; // nullptr: stored
        const char *gespeichert;
    } faelle[] = {
        {"AB", "DL1MGR", "ungültiges Rufzeichen", nullptr},
        {"  AB  ", "DL1MGR", "ungültiges Rufzeichen", nullptr},
        {"ABC", "   ", "kein Manager angegeben", nullptr},
        {"ABC", "DL1MGR", nullptr, "ABC=DL1MGR="},
        {" 9A1X", "DL2MGR", nullptr, "9A1X=DL2MGR="},
        {"5B4XY", "DL1ABCDEFGH", nullptr, "5B4XY=DL1ABCDEFG="},
    };
    for (const Fall &f : faelle) {
        TdbQSLM leer(eQSLMListe1, eTreiberSQLite);
        // Each case starts with an empty table, because the stored cases compare the whole content
        // with a single entry.
        leer.LeereTabelle(false);
        ListenDialoge d;
        eingabeAktion(d, {QString::fromUtf8(f.call), QString::fromUtf8(f.manager)});
        int32_t ref = 0;
        const bool ok = oDatenQSLMFkt().Neu(ref, nullptr);
        if (f.warnung) {
            EXPECT_FALSE(ok) << f.call;
            // The first message is the warning after OK, the second the question that
            // eingabeAktion raises by cancelling. The size is asserted because both are indexed
            // next.
            ASSERT_EQ(d.meldungen.size(), 2) << f.call;
            EXPECT_TRUE(d.meldungen[0].contains(QString::fromUtf8(f.warnung))) << f.call;
            EXPECT_TRUE(d.meldungen[1].contains(QStringLiteral("Änderungen speichern?")));
            EXPECT_TRUE(inhalt(eQSLMListe1).isEmpty());
        } else {
            EXPECT_TRUE(ok) << f.call;
            EXPECT_TRUE(d.meldungen.isEmpty()) << f.call;
            EXPECT_EQ(inhalt(eQSLMListe1), QStringList{QString::fromUtf8(f.gespeichert)});
            // Neu hands back the number of the stored row through its first parameter, which
            // started at 0.
            EXPECT_GT(ref, 0);
        }
    }
    // The trimmed call is found again.
    TdbQSLM t(eQSLMListe1, eTreiberSQLite);
    // A second call in the table makes the lookup below choose by call. " 9A1X" can be stored once
    // more because the loop emptied the table after that case.
    neu(eQSLMListe1, QStringLiteral("ZZ9ZZ"), QStringLiteral("X"));
    ListenDialoge d;
    eingabeAktion(d, {QStringLiteral(" 9A1X"), QStringLiteral("DL2MGR")});
    int32_t ref = 0;
    ASSERT_TRUE(oDatenQSLMFkt().Neu(ref, nullptr));
    EXPECT_EQ(qdlists::QSLManagerZuCall(QStringLiteral("9A1X")), QStringLiteral("DL2MGR"));
}

// An entry that clashes with another one (same call and manager) is not stored, and the
// dialog says so instead of answering as if it were; the form stays open with what was typed,
// and a corrected manager is then stored.
TEST_F(QSLMListeTest, AnEntryThatClashesIsRefusedWithItsCauseAndKeepsWhatWasTyped)
{
    neu(eQSLMListe1, QStringLiteral("3B8AA"), QStringLiteral("G3ABC"));
    // This row has another call and another manager, so it becomes a duplicate only when the
    // dialog changes both to those of the first row.
    const int zweite = neu(eQSLMListe1, QStringLiteral("3B8AB"), QStringLiteral("G4XYZ"));
    const QStringList vorher = inhalt(eQSLMListe1);
    struct Fall
    {
        int ref; // 0: new entry
        bool korrigieren; // after the warning: another manager and OK, else "Abbrechen"
    } faelle[] = {{0, false}, {zweite, false}, {0, true}};
    // The corrected case has to come last: it stores a row, and the other cases compare the table
    // with the content noted in vorher.
    for (const Fall &f : faelle) {
        ListenDialoge d;
        d.antwortJa = false;
        bool offen = false;
        QStringList getippt;
        d.aktionen[QStringLiteral("TDatenQSLMEingForm")] = [&](TqvForm &form) {
            auto &p = static_cast<TDatenQSLMEingForm &>(form);
            // Key events and focus depend on an active window, so the form is made the active one
            // before anything is typed.
            QApplication::setActiveWindow(&p);
            p.eCall->clear();
            p.eCall->setFocus();
            // Typing key by key runs the field's own upper-casing, so "3b8aa" stands as "3B8AA" in
            // the field when it is read back below.
            QTest::keyClicks(p.eCall, QStringLiteral("3b8aa"));
            p.eName->clear();
            QTest::keyClicks(p.eName, QStringLiteral("G3ABC"));
            p.btnOK->click();
            // This is read directly after OK, because the correction or the cancel that follows
            // closes the form and would hide whether the refusal had kept it open.
            offen = p.isVisible() && p.ModalResult() == 0;
            getippt = {p.eCall->text(), p.eName->text()};
            if (f.korrigieren) {
                p.eName->clear();
                QTest::keyClicks(p.eName, QStringLiteral("G5NEW"));
                p.btnOK->click();
            } else if (offen) {
                p.btnAbbrechen->click();
            }
        };
        int32_t ref = 0;
        // Both ways must meet the same check: Aendern loads the row with the given number, Neu
        // starts a new one and writes its number to ref.
        const bool ok = f.ref ? oDatenQSLMFkt().Aendern(f.ref, nullptr)
                              : oDatenQSLMFkt().Neu(ref, nullptr);
        EXPECT_TRUE(offen) << f.ref;
        EXPECT_EQ(getippt, QStringList({"3B8AA", "G3ABC"})) << f.ref;
        ASSERT_GE(d.meldungen.size(), 1) << f.ref;
        EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("gibt es schon")))
            << d.meldungen[0].toStdString();
        if (f.korrigieren) {
            EXPECT_TRUE(ok);
            // The clash is the only message, so a successful OK after the correction closes
            // without the question about saving.
            EXPECT_EQ(d.meldungen.size(), 1);
            EXPECT_TRUE(inhalt(eQSLMListe1).contains(QStringLiteral("3B8AA=G5NEW=")));
        } else {
            // "Abbrechen" after typing asks; "Nein" leaves the list as it was.
            EXPECT_FALSE(ok) << f.ref;
            ASSERT_EQ(d.meldungen.size(), 2) << f.ref;
            EXPECT_TRUE(d.meldungen[1].contains(QStringLiteral("Änderungen speichern?")));
            EXPECT_EQ(inhalt(eQSLMListe1), vorher);
        }
    }
}

// While the lists live, a QSO's manager placeholder names the manager of its call: the second
// list's without "via" first, else the first list's.
TEST_F(QSLMListeTest, TheManagerPlaceholderOfAQsoComesFromTheLists)
{
    neu(eQSLMListe1, QStringLiteral("9A1X"), QStringLiteral("DL2MGR"));
    neu(eQSLMListe1, QStringLiteral("ZS6Q"), QStringLiteral("G3ABC"));
    neu(eQSLMListe2, QStringLiteral("9A1X"), QStringLiteral("via OE3XYZ"));
    auto p = standardProjekt();
    // The record is owned here and satz holds only a plain pointer to it, so r has to live as long
    // as the lambda is used.
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz satz{r.get(), nullptr};
    // Each call writes the call sign into field 2 of the same QSO and formats the placeholder
    // anew, so no result may depend on the call before. The date flag and the number are required
    // by the signature and are not looked at.
    auto manager = [&](const char *call) {
        LbSetFeld(*p, satz, 2, QString::fromLatin1(call));
        bool istDatum = false;
        int32_t wert = 0;
        return QSOFeldFormat(*p, satz, 2, QStringLiteral("__DIDAridida__"), false, istDatum, wert);
    };
    // 9A1X stands in both lists: "via OE3XYZ" of the second yields OE3XYZ, and DL2MGR of the first
    // is not used. A call found in neither list gives an empty text, not the placeholder itself.
    EXPECT_EQ(manager("9A1X"), QStringLiteral("OE3XYZ"));
    EXPECT_EQ(manager("ZS6Q"), QStringLiteral("G3ABC"));
    EXPECT_EQ(manager("DL1ABC"), QString());
}

// The entry as the keys fill it: the call, Tab, the manager, Enter stores both; Tab walks the
// fields, then OK, then "Abbrechen"; Esc after typing asks, and "Nein" stores nothing.
TEST_F(QSLMListeTest, TabWalksTheFieldsThenOkAndEscAfterTypingAsks)
{
    TdbQSLM leer(eQSLMListe1, eTreiberSQLite);
    leer.LeereTabelle(false);
    ListenDialoge d;
    QStringList folge;
    d.aktionen[QStringLiteral("TDatenQSLMEingForm")] = [&](TqvForm &f) {
        auto &p = static_cast<TDatenQSLMEingForm &>(f);
        // Four steps from the call field give five names. The last is eCall again, which shows
        // that the order is a closed ring over these four controls.
        folge = tabFolge(p, p.eCall, 4);
        p.eCall->setFocus();
        QTest::keyClicks(p.eCall, QStringLiteral("dl1abc"));
        QTest::keyClick(p.eCall, Qt::Key_Tab);
        // The keys go to whichever widget has the focus now, so the manager lands in its field
        // only if Tab has really moved there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DL9MGR"));
        // Return in the manager field has to act like OK, since the handler clicks no button and
        // Neu must still answer true.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    int32_t ref = 0;
    EXPECT_TRUE(oDatenQSLMFkt().Neu(ref, nullptr));
    EXPECT_EQ(folge, QStringList({"eCall", "eName", "btnOK", "btnAbbrechen", "eCall"}));
    EXPECT_TRUE(d.meldungen.isEmpty()) << qPrintable(d.meldungen.join(','));
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"DL1ABC=DL9MGR="});

    // Typed, then Esc in the field: asked; "Nein" closes and keeps the list as it was.
    bool offen = true;
    d.antwortJa = false;
    d.aktionen[QStringLiteral("TDatenQSLMEingForm")] = [&](TqvForm &f) {
        auto &p = static_cast<TDatenQSLMEingForm &>(f);
        QApplication::setActiveWindow(&p);
        p.eCall->setFocus();
        QTest::keyClicks(p.eCall, QStringLiteral("DL2XYZ"));
        QTest::keyClick(p.eCall, Qt::Key_Escape);
        // Read inside the handler, this shows that the answer "Nein" has closed the form at once
        // and not sent the user back to the fields.
        offen = p.isVisible();
    };
    EXPECT_FALSE(oDatenQSLMFkt().Neu(ref, nullptr));
    EXPECT_FALSE(offen);
    ASSERT_EQ(d.meldungen.size(), 1);
    EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("Änderungen speichern?")));
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"DL1ABC=DL9MGR="});

    // Esc with nothing typed closes without a word.
    d.meldungen.clear();
    d.aktionen[QStringLiteral("TDatenQSLMEingForm")] = [&](TqvForm &f) {
        QTest::keyClick(static_cast<TDatenQSLMEingForm &>(f).eCall, Qt::Key_Escape);
        offen = f.isVisible();
    };
    EXPECT_FALSE(oDatenQSLMFkt().Neu(ref, nullptr));
    EXPECT_FALSE(offen);
    EXPECT_TRUE(d.meldungen.isEmpty());
}

TEST_F(QSLMListeTest, EntryDialogFieldsAndChangeOfTheSecondList)
{
    const int ref = neu(eQSLMListe2, QStringLiteral("VK9AA"), QStringLiteral("QSL via DL1ABC"));
    ListenDialoge d;
    QStringList gezeigt;
    eingabeAktion(d, {QStringLiteral("vk9ab"), QStringLiteral("QSL via DL2XYZ direct")}, &gezeigt);
    // The handler just registered is wrapped: value() takes a copy of it into alt before the entry
    // is replaced. Looking it up again by name at run time would find the wrapper and call it
    // without end.
    d.aktionen[QStringLiteral("TDatenQSLMEingForm")] =
        [&, alt = d.aktionen.value("TDatenQSLMEingForm")](TqvForm &f) {
            auto &p = static_cast<TDatenQSLMEingForm &>(f);
            // These checks have to run before alt, which types the new values and presses OK. The
            // field accepts 8 characters, fewer than the 12 that the record can hold.
            EXPECT_EQ(p.eCall->maxLength(), 8);
            EXPECT_EQ(p.eCall->CharCase(), ecUpperCase);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Eingabe QSL Manager"));
            alt(f);
        };
    ASSERT_TRUE(oDatenQSLMonFkt().Aendern(ref, nullptr));
    EXPECT_EQ(gezeigt, QStringList({"Eintrag ändern", "VK9AA", "QSL via DL1ABC"}));
    TdbQSLM t(eQSLMListe2, eTreiberSQLite);
    // The old number still finds the row although its call was changed too, so Aendern writes in
    // place and does not delete and add.
    ASSERT_TRUE(t.reloadRef(ref));
    EXPECT_EQ(t.Manager(), QStringLiteral("QSL via DL2XYZ direct"));
    EXPECT_EQ(t.ManagerOhneVia(), QStringLiteral("DL2XYZ"));
}

TEST_F(QSLMListeTest, DeleteQuestionsNameTheCallAndNoDeletesNothing)
{
    const int a = neu(eQSLMListe1, QStringLiteral("DL1AAA"), QStringLiteral("M1"));
    const int b = neu(eQSLMListe1, QStringLiteral("DL1BBB"), QStringLiteral("M2"));
    neu(eQSLMListe1, QStringLiteral("DL1CCC"), QStringLiteral("M3"));
    ListenDialoge d;
    // An empty selection answers false without asking anything, so the count of questions below
    // starts at zero.
    EXPECT_FALSE(oDatenQSLMFkt().Loeschen({}));
    EXPECT_TRUE(d.meldungen.isEmpty());
    d.antwortJa = false;
    EXPECT_FALSE(oDatenQSLMFkt().Loeschen({QString::number(a)}));
    EXPECT_EQ(inhalt(eQSLMListe1).size(), 3);
    d.antwortJa = true;
    // The wording depends on the size of the selection: one row is asked about by its call, two
    // rows share a single question. That makes two messages in all, one for the refused delete and
    // one for this.
    EXPECT_TRUE(oDatenQSLMFkt().Loeschen({QString::number(a), QString::number(b)}));
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"DL1CCC=M3="});
    ASSERT_EQ(d.meldungen.size(), 2);
    EXPECT_TRUE(d.meldungen[0].contains(QStringLiteral("DL1AAA: Call löschen?")));
    EXPECT_TRUE(d.meldungen[1].contains(QStringLiteral("alle selektierten Einträge löschen?")));
}

TEST_F(QSLMListeTest, ListWindowsShowTheirColumnsAndTheImportCommand)
{
    neu(eQSLMListe1, QStringLiteral("DL1AAA"), QStringLiteral("M1"), QStringLiteral("Notiz"));
    neu(eQSLMListe2, QStringLiteral("DL2BBB"), QStringLiteral("QSL via M2"));
    // The header texts carry the column widths in their blanks: "Hinweis" is filled up to 50
    // characters, and a column of 255 blanks follows it. For that extra column the row text has
    // nothing behind its last semicolon, as in "DL1AAA;M1;Notiz;".
    struct Fall
    {
        TDatenQSLMFkt *fkt;
        QString titel;
        QString kopf;
        QString zeile;
    } faelle[] = {
        {&oDatenQSLMFkt(), "QSL-Manager (Liste 1)",
         " Call         ;Manager    ;" + QStringLiteral("Hinweis").leftJustified(50) + ";" +
             QString(255, ' '),
         "DL1AAA;M1;Notiz;"},
        {&oDatenQSLMonFkt(), "QSL-Manager (Liste 2)", " Call         ;Manager    ;",
         "DL2BBB;QSL via M2;"},
    };
    for (const Fall &f : faelle) {
        ListenDialoge d;
        QStringList gesehen;
        // The controller is created outside the handler because the handler needs its browse part
        // for the header and row texts, and Execute needs it afterwards.
        std::unique_ptr<TDatenQSLMListeCtrl> c = f.fkt->neueListe();
        d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &fo) {
            auto &l = static_cast<TDatenListeForm &>(fo);
            auto *b = static_cast<TDatenQSLMBrowCtrl *>(c->BrowCtrl.get());
            TdbQSLM t(f.fkt->Typ, eTreiberSQLite);
            EXPECT_TRUE(t.Erste(1, eDBLimitAll));
            // Everything is collected as text while the window is open, since visibility can no
            // longer be read once Execute has returned. Comparing one list then shows all
            // differences of a window in one message.
            gesehen << l.windowTitle() << b->KopfText() << b->ZeilenText(t)
                    << l.menuitemZusatzfunktion1->text()
                    << (l.menuitemZusatzfunktion1->isVisible() ? "an" : "aus")
                    << (l.MenuItemSuche->isVisible() ? "an" : "aus") << l.Brow->SortListItems(0);
            // Escape ends the modal window; without it Execute would not return. Leaving this way
            // counts as no choice, hence false.
            sendKey(l, Qt::Key_Escape);
        };
        c->Init(nullptr, false, nullptr);
        EXPECT_FALSE(c->Execute());
        EXPECT_EQ(gesehen,
                  QStringList({f.titel, f.kopf, f.zeile, "Daten einlesen", "an", "aus", "Call"}));
    }
}

TEST_F(QSLMListeTest, AnEmptyListScrollsSidewaysOnlyAsFarAsItsColumnsReach)
{
    ListenDialoge d;
    // The start values of -1 are no valid column numbers, so the assertion on letzte fails if the
    // loop finds no visible table with columns.
    int linksAmEnde = -1, letzte = -1, luecke = -1;
    std::unique_ptr<TDatenQSLMListeCtrl> c = oDatenQSLMFkt().neueListe();
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &fo) {
        auto &l = static_cast<TDatenListeForm &>(fo);
        // The geometry is valid only after the window is shown and the pending layout events are
        // handled, so both come before any measuring.
        l.show();
        QApplication::processEvents();
        for (QTableView *t : l.Brow->findChildren<QTableView *>()) {
            if (!t->isVisible() || !t->model() || t->model()->columnCount() == 0)
                continue;
            // the scroll bar dragged to its end
            t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->maximum());
            QApplication::processEvents();
            letzte = t->model()->columnCount() - 1;
            // columnAt(0) gives the column under the left edge of the viewport after scrolling. If
            // it were the last one, all the others would have gone out of sight.
            linksAmEnde = t->columnAt(0);
            // The gap is the viewport width minus the right edge of the last column. With a width
            // of 600 and a column of 250 starting at 350 it is 0; a positive value would mean
            // empty space behind the columns.
            luecke = t->viewport()->width() -
                     (t->columnViewportPosition(letzte) + t->columnWidth(letzte));
        }
        sendKey(l, Qt::Key_Escape);
    };
    c->Init(nullptr, false, nullptr);
    c->Execute();
    ASSERT_GT(letzte, 0);
    // "Call" and "Manager" do not all scroll away behind an empty "Hinweis"
    EXPECT_LT(linksAmEnde, letzte);
    EXPECT_LE(luecke, 0);
}

// The last titled column ends exactly at the grid's right edge: before, while and after the
// user drags another column wider or narrower.
TEST_F(QSLMListeTest, TheLastColumnFillsTheGridWhileAndAfterAColumnIsDragged)
{
    for (int i = 0; i < 5; ++i)
        neu(eQSLMListe1, QStringLiteral("DL%1AAA").arg(i), QStringLiteral("M%1").arg(i),
            QStringLiteral("Notiz"));
    // One change widens the column and one narrows it, because the last column has to shrink in
    // the first case and grow in the second to stay flush.
    for (const int aenderung : {60, -25}) {
        SCOPED_TRACE(aenderung);
        ListenDialoge d;
        QStringList luecken; // viewport right edge minus the last column's right edge
        std::unique_ptr<TDatenQSLMListeCtrl> c = oDatenQSLMFkt().neueListe();
        d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &fo) {
            auto &l = static_cast<TDatenListeForm &>(fo);
            l.resize(900, 500);
            l.show();
            QApplication::processEvents();
            QTableView *t = sichtbareTabelle(l);
            // In a lambda ASSERT leaves only the handler, not the test; the comparison after
            // Execute then fails as well, since no gaps were noted.
            ASSERT_NE(t, nullptr);
            // Both columns are looked up by their headers. The highest index would not do for
            // "Hinweis", because a column without a title follows it.
            const int letzte = spalteMitKopf(*t, QStringLiteral("Hinweis"));
            const int call = spalteMitKopf(*t, QStringLiteral("Call"));
            ASSERT_GE(letzte, 0);
            ASSERT_GE(call, 0);
            const auto luecke = [&] {
                luecken << QString::number(t->viewport()->width() -
                                           (t->columnViewportPosition(letzte) +
                                            t->columnWidth(letzte)));
            };
            luecke();
            // The drag calls luecke once while the mouse button is still down. Together with the
            // calls before and after it this gives the three values expected below, so a column
            // that catches up only after release is noticed.
            ziehePlatzBis(*t->horizontalHeader(), call, t->columnWidth(call) + aenderung, luecke);
            QApplication::processEvents();
            luecke();
            sendKey(l, Qt::Key_Escape);
        };
        c->Init(nullptr, false, nullptr);
        c->Execute();
        EXPECT_EQ(luecken, QStringList({"0", "0", "0"}));
    }
}

// --- imports

TEST_F(QSLMListeTest, MgrDbfReplacesTheListSkippingDeletedRowsAndTheEndByte)
{
    // This row is not in the file, so it must be gone afterwards: the import replaces the list and
    // does not merge into it.
    neu(eQSLMListe1, QStringLiteral("ALT"), QStringLiteral("ALTMGR"));
    QList<int> positionen;
    int init = -1, ende = -1;
    const PFortschrittDatenListeForm f = [&](enumDatenListeFormFortschritt m, int32_t pos,
                                             int32_t gesamt, bool &) {
        // The total passed to the callback is 20000 in each step, not the number of records. The
        // closing call reports the same 20000 as its position, so a bar set to that total ends
        // full.
        EXPECT_EQ(gesamt, 20000);
        if (m == eDatenListeFormFInit)
            init = pos;
        else if (m == eDatenListeFormFProgress)
            positionen << pos;
        else
            ende = pos;
    };
    const TQSLMImportErgebnis e = qdlists::ImportiereMgrDbf(fixture("MGR.DBF"), f);
    EXPECT_TRUE(e.geoeffnet);
    EXPECT_FALSE(e.abgebrochen || e.fehler) << e.fehlertext.toStdString();
    // Three valid records, one marked deleted, the end byte read as a record and skipped.
    EXPECT_EQ(e.gelesen, 5);
    EXPECT_EQ(e.eingelesen, 3);
    EXPECT_EQ(e.uebersprungen, 2);
    // The rows come back in call order, whatever their order in the file. The umlauts in the notes
    // check that the bytes were decoded to the right letters.
    EXPECT_EQ(inhalt(eQSLMListe1),
              QStringList({"3D2AG=DL1ABC=Grüße direkt", "9A1AA=9A2BB=", "VK0XYZ=W1AW=via Büro"}));
    EXPECT_EQ(init, 0);
    // Progress is reported once for each record read, skipped ones included: five steps for three
    // stored rows.
    EXPECT_EQ(positionen, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(ende, 20000);
}

TEST_F(QSLMListeTest, CancelOrAMissingFileKeepsTheFormerContent)
{
    neu(eQSLMListe1, QStringLiteral("ALT"), QStringLiteral("ALTMGR"));
    neu(eQSLMListe2, QStringLiteral("ALT2"), QStringLiteral("via X"));
    // The last parameter is a reference through which the callback asks the import to stop. It
    // does so at the second record, when one record has already been passed and the former rows
    // must still come back.
    const PFortschrittDatenListeForm abbruchNachZwei = [](enumDatenListeFormFortschritt m,
                                                          int32_t pos, int32_t, bool &abbruch) {
        if (m == eDatenListeFormFProgress && pos == 2)
            abbruch = true;
    };
    TQSLMImportErgebnis e = qdlists::ImportiereMgrDbf(fixture("MGR.DBF"), abbruchNachZwei);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_EQ(e.gelesen, 2);
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"ALT=ALTMGR="});

    e = qdlists::ImportiereQSLMText(fixture("qslm2.txt"), abbruchNachZwei);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_EQ(inhalt(eQSLMListe2), QStringList{"ALT2=via X="});

    // An empty callback is allowed; the import then runs without reporting. A file that cannot be
    // opened shows in geoeffnet.
    e = qdlists::ImportiereMgrDbf(dir.file(QStringLiteral("fehlt.dbf")), {});
    EXPECT_FALSE(e.geoeffnet);
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"ALT=ALTMGR="});
}

TEST_F(QSLMListeTest, CutOrHeaderlessMgrDbfLosesNothing)
{
    QFile quelle(fixture("MGR.DBF"));
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    const QByteArray ganz = quelle.readAll();
    // The file object is destroyed when the lambda returns, which closes the file and writes out
    // its buffer before the import opens it by the returned name.
    const auto schreibe = [&](const QString &name, const QByteArray &b) {
        QFile z(dir.file(name));
        EXPECT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(b);
        return z.fileName();
    };
    // Cut inside the second record: the first is taken, the cut one is skipped.
    const TQSLMImportErgebnis e = qdlists::ImportiereMgrDbf(
        schreibe(QStringLiteral("cut.dbf"), ganz.left(193 + 47 + 20)), {});
    EXPECT_FALSE(e.fehler) << e.fehlertext.toStdString();
    EXPECT_EQ(e.gelesen, 2);
    EXPECT_EQ(e.eingelesen, 1);
    EXPECT_EQ(e.uebersprungen, 1);
    EXPECT_EQ(inhalt(eQSLMListe1).size(), 1);
    // Shorter than the header: refused, the list stays.
    neu(eQSLMListe1, QStringLiteral("ALT"), QStringLiteral("ALTMGR"));
    // Two rows are expected to survive: the one left by the cut file and the one just added.
    const QStringList vorher = inhalt(eQSLMListe1);
    const TQSLMImportErgebnis k =
        qdlists::ImportiereMgrDbf(schreibe(QStringLiteral("kurz.dbf"), ganz.left(100)), {});
    EXPECT_TRUE(k.fehler);
    EXPECT_FALSE(k.fehlertext.isEmpty());
    EXPECT_EQ(inhalt(eQSLMListe1), vorher);
}

TEST_F(QSLMListeTest, MgrDbfIsReadFromAReadOnlyFile)
{
    // The test works on a copy, because the rights are changed and the fixture itself must stay as
    // it is.
    QFile::copy(fixture("MGR.DBF"), dir.file(QStringLiteral("MGR.DBF")));
    QFile::setPermissions(dir.file(QStringLiteral("MGR.DBF")), QFile::ReadOwner);
    const TQSLMImportErgebnis e =
        qdlists::ImportiereMgrDbf(dir.file(QStringLiteral("MGR.DBF")), {});
    EXPECT_TRUE(e.geoeffnet);
    EXPECT_EQ(e.eingelesen, 3);
}

TEST_F(QSLMListeTest, TextListHandlesShortLinesAndCutsAtColumnThirteen)
{
    // The first twelve characters are the call, the rest from column 13 is the manager, and both
    // are trimmed at their ends only, so "VK9 AB" keeps its inner blank. "ABCDEFGHIJKLMNOP" splits
    // into twelve letters and "MNOP"; a line shorter than that leaves the manager empty.
    struct Fall
    {
        const char *zeile;
        const char *call;
        const char *manager;
    } faelle[] = {
        {"DL1ABC      QSL via DK2XY direct", "DL1ABC", "QSL via DK2XY direct"},
        {"  VK9 AB    via W1AW ", "VK9 AB", "via W1AW"},
        {"SHORT", "SHORT", ""},
        {"", "", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL", "MNOP"},
    };
    for (const Fall &f : faelle) {
        QString c, m;
        qdlists::QSLMTextZeile(QString::fromUtf8(f.zeile), c, m);
        EXPECT_EQ(c, QString::fromUtf8(f.call)) << f.zeile;
        EXPECT_EQ(m, QString::fromUtf8(f.manager)) << f.zeile;
    }

    const TQSLMImportErgebnis e = qdlists::ImportiereQSLMText(fixture("qslm2.txt"), {});
    EXPECT_FALSE(e.fehler) << e.fehlertext.toStdString();
    // No line is skipped: an empty one is stored too, as an entry without call and manager, and
    // sorts first as "==".
    EXPECT_EQ(e.gelesen, 6);
    EXPECT_EQ(e.eingelesen, 6);
    // Eleven characters and 69 times x make 80, the full width of the second list's manager.
    const QString lang = QStringLiteral("via DL1ABC ") + QString(69, QLatin1Char('x'));
    EXPECT_EQ(inhalt(eQSLMListe2),
              QStringList({"==", "DL1ABC=QSL via DK2XY direct=", "OE1 AB=via Jürgen=", "SHORT==",
                           "UA0X=" + lang + "=", "ZS6Z=via Grüße="}));
}

TEST_F(QSLMListeTest, ImportDialogsAskFirstAndReportTheCounts)
{
    neu(eQSLMListe1, QStringLiteral("ALT"), QStringLiteral("ALTMGR"));
    QString gewaehlt;
    // The replacement chooser takes the place of the file dialog. It reads gewaehlt by reference,
    // so the steps below pick another file by assigning to it; an empty name stands for a
    // cancelled dialog.
    FileShellOperations::setFileChooser([&](FileChoice &c) {
        c.fileName = gewaehlt;
        return !gewaehlt.isEmpty();
    });
    ListenDialoge d;
    d.antwortJa = false;
    EXPECT_FALSE(oDatenQSLMFkt().Import());
    d.antwortJa = true;
    // After yes to the question the file choice is cancelled. Import still answers true, so only
    // the table shows that nothing was replaced; false is the answer to the refused question.
    EXPECT_TRUE(oDatenQSLMFkt().Import());
    EXPECT_EQ(inhalt(eQSLMListe1), QStringList{"ALT=ALTMGR="});

    gewaehlt = fixture("MGR.DBF");
    d.meldungen.clear();
    EXPECT_TRUE(oDatenQSLMFkt().Import());
    EXPECT_EQ(inhalt(eQSLMListe1).size(), 3);
    ASSERT_FALSE(d.meldungen.isEmpty());
    EXPECT_TRUE(d.meldungen.last().contains(QStringLiteral("Daten erfolgreich eingelesen")));
    EXPECT_TRUE(
        d.meldungen.last().contains(QStringLiteral("3 Einträge eingelesen, 2 übersprungen")))
        << d.meldungen.last().toStdString();

    gewaehlt = dir.file(QStringLiteral("fehlt.txt"));
    d.meldungen.clear();
    EXPECT_TRUE(oDatenQSLMonFkt().Import());
    EXPECT_TRUE(d.meldungen.last().contains(QStringLiteral("Kann Datei nicht öffnen!")));
    // The chooser is set for the whole program and refers to a local variable, so it has to be
    // removed before this test ends.
    FileShellOperations::setFileChooser({});
}

TEST_F(QSLMListeTest, ImportFromTheListWindowDrivesItsProgressBar)
{
    FileShellOperations::setFileChooser([this](FileChoice &c) {
        c.fileName = fixture("MGR.DBF");
        return true;
    });
    ListenDialoge d;
    QStringList balken;
    auto c = oDatenQSLMFkt().neueListe();
    d.aktionen[QStringLiteral("TDatenListeForm")] = [&](TqvForm &f) {
        auto &l = static_cast<TDatenListeForm &>(f);
        // The form is also the context object of the connection, so it ends together with the
        // form. Each value is noted with "+" or "-" for a visible or hidden bar.
        QObject::connect(l.ProgressBar, &QProgressBar::valueChanged, &l, [&](int v) {
            balken << QString::number(v) + (l.ProgressBar->isVisible() ? "+" : "-");
        });
        // The import has finished when trigger returns, so the bar must be hidden again and the
        // controller's flag reset in the next lines.
        l.menuitemZusatzfunktion1->trigger();
        balken << (l.ProgressBar->isVisible() ? "sichtbar" : "versteckt");
        EXPECT_FALSE(c->InZusatzFunktion);
        l.btnabbruchvx4->click();
    };
    c->Init(nullptr, false, nullptr);
    c->Execute();
    FileShellOperations::setFileChooser({});
    EXPECT_EQ(inhalt(eQSLMListe1).size(), 3);
    EXPECT_EQ(balken.last(), QStringLiteral("versteckt"));
    // "5+" is the fifth record reported while the bar was visible. It proves that the window
    // passes its own progress callback to the import.
    EXPECT_TRUE(balken.contains(QStringLiteral("5+"))) << balken.join(' ').toStdString();
}

} // namespace


TEST_F(QSLMListeTest, AllRecordsDeletedEmptiesTheListAndStillReportsSuccess)
{
    neu(eQSLMListe1, QStringLiteral("ALT"), QStringLiteral("ALTMGR"));
    // The file is built by hand: 193 header bytes, two records of 47 bytes and the end byte, 288
    // in all. The header is mere filler, so the import may rely on its length but not on its
    // content.
    QByteArray d(193, 'h');
    for (int i = 0; i < 2; ++i) {
        QByteArray r(47, ' ');
        // In a DBF file the first byte of a record is its deletion mark, and an asterisk means
        // deleted.
        r[0] = '*';
        r.replace(2, 6, "DL1ABC");
        d += r;
    }
    d += char(0x1A);
    QFile f(dir.file("MGR.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
    // Closing writes out the buffered bytes, which the import would otherwise miss when it opens
    // the file itself.
    f.close();
    FileShellOperations::setFileChooser([&](FileChoice &c) {
        c.fileName = dir.file("MGR.DBF");
        return true;
    });
    ListenDialoge dl;
    dl.antwortJa = true;
    EXPECT_TRUE(oDatenQSLMFkt().Import());
    // The former entry is gone although no record was stored: a file that was read to its end
    // replaces the list even with nothing.
    EXPECT_TRUE(inhalt(eQSLMListe1).isEmpty());
    ASSERT_FALSE(dl.meldungen.isEmpty());
    EXPECT_TRUE(dl.meldungen.last().contains(QStringLiteral("Daten erfolgreich eingelesen")));
    FileShellOperations::setFileChooser({});
}

} // namespace qslmliste_test
