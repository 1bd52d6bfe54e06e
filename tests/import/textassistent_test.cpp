// The text import wizard: format detection, column breaks, the page flow, field naming and
// finishing, driven offscreen through its controls.
#include "base/oDates.h"
#include "import/LogEinlesenAssi.h"
#include "import/LogEinlesenAssiForm.h"
#include "import/QvTextFileViewer.h"
#include "import/importfixture.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace textassistent_test {

using namespace qdtest;

// One call of ErkenneTrennzeichen: zeilen are the first lines of a file, getrennt is the expected
// return value, trennz and textZeichen are the expected separator and text qualifier. A
// textZeichen of 0 means no qualifier. Where getrennt is false the two characters are not
// compared.
struct TrennFall
{
    const char *name;
    QStringList zeilen;
    bool getrennt;
    char trennz;
    char textZeichen = 0;
};

// In these rows a separator is accepted when the lines agree in how often they hold it, at least
// twice, with separators inside quotes left out. Semicolon goes before comma when both agree.
// Blanks have to pass further conditions, because they may just as well be the padding of
// fixed-width columns.
TEST(TextAssistentErkennung, SeparatorOfTheFirstLines)
{
    const QString n53 = QString(53, QLatin1Char(';'));
    // In the padding case that uses b18 the lines hold 18, 21 and 19 blanks, so the second value
    // starts behind 24 characters in each of them, as in a file of fixed width.
    const QString b18 = QString(18, QLatin1Char(' '));
    // 53 words joined by blanks give 52 blanks, the largest number accepted here; w53 has one word
    // more and is refused. Semicolons have no such limit, as n53 shows.
    const QString w52 = QStringList(53, QStringLiteral("ab")).join(' ');
    const QString w53 = QStringList(54, QStringLiteral("ab")).join(' ');
    const TrennFall faelle[] = {
        {"three semicolons in both lines", {"a;b;c;d", "e;f;g;h"}, true, ';'},
        {"commas agree, semicolons differ", {"a,b;c,d,e", "f,g;h;i,j,k"}, true, ','},
        {"tab", {"a\tb\tc", "d\te\tf"}, true, '\t'},
        {"semicolon wins over comma", {"a;b;c,d,e", "f;g;h,i,j"}, true, ';'},
        {"53 semicolons: delimited all the same", {n53, n53 + QStringLiteral("x")}, true, ';'},
        {"64 commas",
         {QString(64, QLatin1Char(',')), QStringLiteral("a") + QString(64, ',')},
         true,
         ','},
        {"53 blanks are too many", {w53, w53}, false, 0},
        {"52 blanks", {w52, w52}, true, ' '},
        {"blanks in front of a value are padding",
         {QString(52, ' '), QString(52, ' ') + 'x'},
         false,
         0},
        {"one separator is too few", {"a;b", "c;d"}, false, 0},
        {"blanks as many as line 2 is long", {"a  b", "  "}, false, 0},
        {"blanks fewer than line 2 is long", {"a b c", "dd e f"}, true, ' '},
        {"counts differ", {"a;b;c", "d;e;f;g"}, false, 0},
        {"a quoted separator does not count",
         {"Call;Band;Remark", "DL1AB;20M;\"via bureau; tnx\""},
         true,
         ';',
         '"'},
        {"a third line with another count", {"a;b;c", "d;e;f", "g;h;i;j"}, false, 0},
        {"one line with two separators", {"2024-03-02,12:00:00,DL1ABC,FT8"}, true, ','},
        {"one line with one separator", {"DL1ABC;FT8"}, false, 0},
        {"every field quoted",
         {"\"CALL\",\"BAND\",\"MODE\"", "\"DL1AB\",\"20M\",\"SSB\""},
         true,
         ',',
         '"'},
        {"a quote inside a field is no qualifier", {"a;5\" dish;c", "d;e;f"}, true, ';'},
        {"blanks of padding that shift the values",
         {"DL1ABC" + b18 + "20M", "K1A" + b18 + "   40M", "G4XYZ" + b18 + " 80M"},
         false,
         0},
        {"padding that lines up in every line",
         {"DL1ABC  20M  SSB", "OK1XYZ  40M  FT8", "G4ABCD  80M  RTY"},
         true,
         ' '},
        {"one padded line", {"DL1ABC   20M   SSB"}, false, 0},
        {"blanks between quoted values",
         {"DL1AB \"Hans Meier\" 20M", "K1ABC \"Bob\" 40M"},
         true,
         ' ',
         '"'},
    };
    for (const TrennFall &f : faelle) {
        SCOPED_TRACE(f.name);
        // q starts with a value that no row expects, so a row without a qualifier passes only if
        // the function itself sets q to 0.
        char t = 0, q = 'x';
        EXPECT_EQ(TLogEinlesenAssiCtrl::ErkenneTrennzeichen(f.zeilen, t, q), f.getrennt);
        if (f.getrennt) {
            EXPECT_EQ(t, f.trennz);
            EXPECT_EQ(q, f.textZeichen);
        }
    }
}

// The anz bytes have two meanings: break positions while the pages work with them, and column
// widths once the definition is stored. WandleDBBlockAnz converts in place; with false it turns
// positions into widths, with true it brings the positions back from qvtrenner.
TEST(TextAssistentErkennung, BreakPositionsBecomeColumnWidths)
{
    struct Fall
    {
        std::vector<uint8_t> positionen;
        std::vector<uint8_t> breiten;
    };
    // Breaks count characters from 1. For {9, 18} the first column is 9 - 1 = 8 wide and the
    // second 18 - 9 = 9; the last gets 255 for the rest of the line, and 0 ends the list. A break
    // at 1 gives a first column of width 0.
    const Fall faelle[] = {
        {{9, 18}, {8, 9, 255, 0}},
        {{9}, {8, 255, 0}},
        {{}, {255, 0}},
        {{1, 2}, {0, 1, 255, 0}},
    };
    for (const Fall &f : faelle) {
        auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
        for (size_t k = 0; k < f.positionen.size(); ++k)
            r->DBBlock[k].anz = f.positionen[k];
        r->DBBlock[40].anz = 0;
        TLogEinlesenAssiCtrl::WandleDBBlockAnz(*r, false);
        for (size_t k = 0; k < f.breiten.size(); ++k)
            EXPECT_EQ(r->DBBlock[k].anz, f.breiten[k]) << k;
    }
    // towards the pages the break list fills the anz bytes
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    r->qvtrenner[0] = 9;
    r->qvtrenner[1] = 18;
    // A width left over behind the two breaks. It has to be overwritten with 0, or the list of
    // positions would not end after 18.
    r->DBBlock[2].anz = 255;
    TLogEinlesenAssiCtrl::WandleDBBlockAnz(*r, true);
    EXPECT_EQ(r->DBBlock[0].anz, 9);
    EXPECT_EQ(r->DBBlock[1].anz, 18);
    EXPECT_EQ(r->DBBlock[2].anz, 0);
}

// Drives the wizard's controller with an import definition of its own. A test prepares label,
// calls lauf with a step that works the form's controls, and then reads the outcome through d().
// Forms other than the wizard are noted in andere by class name, so a test can demand a certain
// message or none.
class TextAssistent : public ImportTest
{
protected:
    // The definition is emptied because a file type already stored in it keeps the wizard from
    // detecting the format.
    void SetUp() override
    {
        ImportTest::SetUp();
        def = std::make_unique<TdbImporteinstellung>(eImporteinstellung, eTreiberSQLite);
        def->Clear();
    }
    // def is released first and the base fixture after it, in the reverse order of SetUp.
    void TearDown() override
    {
        def.reset();
        ImportTest::TearDown();
    }

    // Runs the wizard over the file; schritt drives the form, other forms are recorded.
    bool lauf(const QString &datei, const std::function<void(TLogEinlesenAssiForm &)> &schritt)
    {
        // antwort stays in scope until lauf returns, so it covers the whole of Execute. The cast
        // tells the wizard from the messages and questions it brings up itself.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f))
                schritt(*w);
            else
                andere << QString::fromLatin1(f.metaObject()->className());
        });
        TLogEinlesenAssiCtrl c;
        c.Init(nullptr, label.get(), def.get(), qvStringToShort(datei));
        return c.Execute();
    }
    TImporteinstellung d() const { return def->getRecImporteinstellung(); }

    static QString seite(TLogEinlesenAssiForm &w) { return w.pages->currentWidget()->objectName(); }
    // Which of back, next, cancel and finish can be used.
    static QString knoepfe(TLogEinlesenAssiForm &w)
    {
        QString s;
        // Back and next are judged by being enabled, cancel and finish by not being hidden.
        // isHidden reports only whether the button itself was hidden, so the result does not
        // depend on the form being on screen. "-WA-" means that next and cancel can be used, but
        // not back or finish.
        s += w.btnzurueck->isEnabled() ? 'Z' : '-';
        s += w.btnweiter->isEnabled() ? 'W' : '-';
        s += !w.btnabbruch->isHidden() ? 'A' : '-';
        s += !w.btnBeenden->isHidden() ? 'B' : '-';
        return s;
    }
    // The column a role list names, counted from 0; -1 for none.
    static int zeileVon(QComboBox *c) { return c->currentIndex() - 1; }

    std::unique_ptr<TdbImporteinstellung> def;
    QStringList andere;
};

// Types a key into a widget as a user would.
void taste(QWidget *w, int key, const QString &text = QString())
{
    // The events go straight to the given widget, whatever has the focus. The text matters for
    // digits and letters, since the search by typing in Qt's lists works with the text of the
    // event and not with the key code.
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

// Three semicolons in each line make this a delimited file for the detection. The dates are ten
// characters long, two more than the format of a column can keep, which the tests of page 3 rely
// on.
const QByteArray kCsv = "CALL;QSO_DATE;TIME_ON;MODE\r\n"
                        "DL1ABC;02.01.2021;1200;SSB\r\n"
                        "F5XY;03.01.2021;1215;CW\r\n";

// Each step appends the page, mostly with its buttons, to weg, and the whole path is compared once
// after the run. A wrong turn then shows together with the steps before it.
TEST_F(TextAssistent, PageFlowOfADelimitedFileAndTheFixedWidthRouteBack)
{
    neuesLabel();
    QStringList weg;
    const bool r = lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        weg << seite(w) + ':' + knoepfe(w);
        w.btnweiter->click();
        weg << seite(w) + ':' + knoepfe(w);
        EXPECT_TRUE(w.eGetrennt->isChecked());
        EXPECT_EQ(w.eDatei1->zelle(0, 0), QStringLiteral("CALL;QSO_DATE;TIME_ON;MODE"));
        w.btnweiter->click();
        weg << seite(w) + ':' + knoepfe(w);
        EXPECT_TRUE(w.eSemikolon->isChecked());
        // The preview pads the values to the widest entry of their column: TIME_ON has seven
        // characters, so 1200 gets three blanks. The last column is not padded.
        EXPECT_EQ(w.eDatei2a->zelle(1, 0), QStringLiteral("DL1ABC|02.01.2021|1200   |SSB"));
        w.btnweiter->click();
        weg << seite(w) + ':' + knoepfe(w);
        EXPECT_EQ(w.eNummer->count(), 4);
        // Back from page 3 depends on the kind of file chosen on page 1: 2a for delimited, 2b for
        // fixed width. Both ways are walked here.
        w.btnzurueck->click();
        weg << seite(w);
        w.btnzurueck->click();
        weg << seite(w);
        // fixed width chosen now: next leads to 2b, and back from page 3 to 2b as well
        w.eFest->setChecked(true);
        w.btnweiter->click();
        weg << seite(w);
        w.btnweiter->click();
        weg << seite(w);
        w.btnzurueck->click();
        weg << seite(w);
        w.btnzurueck->click();
        w.btnzurueck->click();
        weg << seite(w) + ':' + knoepfe(w);
        // Paging to and fro must leave the form without a result; the cancel button is the first
        // to set one.
        EXPECT_EQ(w.ModalResult(), mrNone);
        w.btnabbruch->click();
    });
    EXPECT_FALSE(r);
    EXPECT_EQ(weg, QStringList({"tabAnfang:-WA-", "tab1:ZWA-", "tab2a:ZWA-", "tab3:Z--B", "tab2a",
                                "tab1", "tab2b", "tab3", "tab2b", "tabAnfang:-WA-"}));
    // 3 is fixed width, 2 is delimited. The choice made on page 1 is in the definition although
    // the wizard was cancelled.
    EXPECT_EQ(d().assiDateiTyp, 3);
}

TEST_F(TextAssistent, EnterOnTheFirstPageGoesOnAndNeverOpensTheHelp)
{
    neuesLabel();
    int hilfen = 0;
    // Counts the openings of the help while hilfe is in scope.
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t) { ++hilfen; });
    QString nachEnter;
    lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        // Return works on the button that has the focus, so the focus has to be on next before the
        // key is sent.
        EXPECT_EQ(w.focusWidget(), w.btnweiter);
        sendKey(w, Qt::Key_Return);
        nachEnter = seite(w);
        w.btnabbruch->click();
    });
    EXPECT_EQ(hilfen, 0);
    EXPECT_EQ(nachEnter, QStringLiteral("tab1"));
}

TEST_F(TextAssistent, FinishingIsRefusedWhileTheDateColumnHasNoFormat)
{
    neuesLabel();
    int versuche = 0;
    const bool r = lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        ASSERT_EQ(seite(w), QStringLiteral("tab3"));
        QComboBox *datum = w.findChild<QComboBox *>(QStringLiteral("eDatum"));
        QComboBox *call = w.findChild<QComboBox *>(QStringLiteral("eRufzeichen"));
        // The role lists begin with an empty entry, so index 2 is column 2 and not column 3.
        datum->setCurrentIndex(2);
        call->setCurrentIndex(1);
        // The selection is moved away from the date column on purpose. Only then does row 1 after
        // the refused finish prove that the wizard itself went there.
        w.eNummer->setCurrentRow(3);
        w.btnBeenden->click();
        ++versuche;
        EXPECT_EQ(w.ModalResult(), mrNone);
        EXPECT_EQ(w.eNummer->currentRow(), 1); // the date column is selected for the format
        // "01.02.2021" keeps its first eight characters and makes the column a date
        emit w.eFormat->activated(4);
        w.btnBeenden->click();
        ++versuche;
        EXPECT_EQ(w.ModalResult(), mrOk);
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(versuche, 2);
    // The one message belongs to the refused finish; the second click must bring up none.
    ASSERT_EQ(andere.size(), 1);
    EXPECT_TRUE(andere[0].contains(QStringLiteral("Achtung"))) << qPrintable(andere[0]);
    const TImporteinstellung e = d();
    EXPECT_EQ(+e.assiDateiTyp, 2);
    EXPECT_EQ(+e.assiTrennz, ';');
    EXPECT_EQ(+e.assiDatumNr, 2);
    EXPECT_EQ(+e.assiRufZNr, 1);
    // No column was chosen for Mode, and an empty role list is saved as 0.
    EXPECT_EQ(+e.assiModeNr, 0);
    EXPECT_EQ(e.assiDBBlock[1].Format.str(), QStringLiteral("01.02.20"));
    EXPECT_EQ(+e.assiDBBlock[1].typ, 'd');
    // Nothing was typed on page 3, so the columns keep the names the wizard gave them, numbered
    // with two digits.
    EXPECT_EQ(e.assiDBBlock[0].s.str(), QStringLiteral("Feld01"));
    EXPECT_EQ(e.assiDBBlock[3].s.str(), QStringLiteral("Feld04"));
}

// No format is chosen, so the list stays on Standard. For dates such as 20261105 the wizard enters
// the format 20210201 and type d by itself and finishes without a message, whereas the dotted
// dates of kCsv lead to a refusal.
TEST_F(TextAssistent, StandardReadsDatesOfContiguousDigits)
{
    neuesLabel();
    const QByteArray csv = "CALL;QSO_DATE;TIME_ON;MODE\r\n"
                           "F5XY;20261105;1215;CW\r\n"
                           "DL1ABC;20260102;1200;SSB\r\n";
    const bool r = lauf(schreibe(QStringLiteral("log.txt"), csv), [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        ASSERT_EQ(seite(w), QStringLiteral("tab3"));
        w.findChild<QComboBox *>(QStringLiteral("eDatum"))->setCurrentIndex(2);
        w.btnBeenden->click();
        EXPECT_EQ(w.ModalResult(), mrOk);
    });
    EXPECT_TRUE(r);
    EXPECT_TRUE(andere.isEmpty()) << qPrintable(andere.join('#'));
    const TImporteinstellung e = d();
    EXPECT_EQ(+e.assiDatumNr, 2);
    EXPECT_EQ(e.assiDBBlock[1].Format.str(), QStringLiteral("20210201"));
    EXPECT_EQ(+e.assiDBBlock[1].typ, 'd');
}

TEST_F(TextAssistent, FormatsAndTypedNamesOfPageThree)
{
    neuesLabel();
    lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        QComboBox *call = w.findChild<QComboBox *>(QStringLiteral("eRufzeichen"));
        QComboBox *band = w.findChild<QComboBox *>(QStringLiteral("eBand"));
        struct Fall
        {
            const char *name;
            int callIndex; // what the Call list shows afterwards
        };
        w.eNummer->setCurrentRow(2);
        // A typed name sets a role only where it fits exactly: "call" changes nothing, while
        // "CALL" typed for row 2 makes the Call list show column 3, which zeileVon returns as 2.
        // BAND leaves the Band list empty.
        for (const Fall f : {Fall{"call", -1}, Fall{"BAND", -1}, Fall{"CALL", 2}}) {
            w.eName->setText(QString::fromLatin1(f.name));
            EXPECT_EQ(zeileVon(call), f.callIndex) << f.name;
            EXPECT_EQ(zeileVon(band), -1) << f.name;
        }
        EXPECT_EQ(w.spalten()[2].s.str(), QStringLiteral("CALL"));
        // Index 3 is column 3 because of the empty first entry. The number is padded to two places
        // and the column's name follows it, so the entry has to change with the typed name.
        EXPECT_EQ(call->itemText(3), QStringLiteral(" 3  CALL"));
        // time format: stored, type unchanged; Standard empties it; selecting shows it again
        emit w.eFormat->activated(21);
        EXPECT_EQ(w.spalten()[2].Format.str(), QStringLiteral("1:23"));
        EXPECT_EQ(w.spalten()[2].typ, 0);
        // Row 0 has no format of its own and must show Standard; going back to row 2 then proves
        // that the format is kept per column.
        w.eNummer->setCurrentRow(0);
        EXPECT_EQ(w.eFormat->currentIndex(), 0);
        w.eNummer->setCurrentRow(2);
        EXPECT_EQ(w.eFormat->currentText(), QStringLiteral("1:23"));
        emit w.eFormat->activated(0);
        EXPECT_TRUE(w.spalten()[2].Format.str().isEmpty());
        // the arrow keys pass the date formats on the way; the one chosen last decides the type
        w.eNummer->setCurrentRow(0);
        // Emitting activated(0) emptied the stored format but did not move the list, which still
        // stands on 1:23. Selecting the row again sets the list from the stored format, so that
        // Down leads from Standard to the first entry, 1.2.21.
        w.eNummer->setCurrentRow(2);
        // sendKey is given the form, so the format list needs the focus for the arrow keys to
        // reach it.
        w.eFormat->setFocus();
        sendKey(w, Qt::Key_Down);
        EXPECT_EQ(w.spalten()[2].Format.str(), QStringLiteral("1.2.21"));
        EXPECT_EQ(w.spalten()[2].typ, 'd');
        // Back on Standard the date type has to go along with the format, or the column would
        // remain a date without a format.
        sendKey(w, Qt::Key_Up);
        EXPECT_TRUE(w.spalten()[2].Format.str().isEmpty());
        EXPECT_EQ(w.spalten()[2].typ, 0);
        // a name from the list is copied and locks the edit
        emit w.eNameList->activated(w.eNameList->findText(QStringLiteral("MODE")));
        EXPECT_EQ(w.spalten()[2].s.str(), QStringLiteral("MODE"));
        EXPECT_FALSE(w.eName->isEnabled());
        emit w.eNameList->activated(0);
        EXPECT_TRUE(w.eName->isEnabled());
        // names from the first line
        w.eErste->setChecked(true);
        EXPECT_EQ(w.spalten()[0].s.str(), QStringLiteral("CALL"));
        EXPECT_EQ(w.spalten()[1].s.str(), QStringLiteral("QSO_DATE"));
        EXPECT_EQ(w.spalten()[3].s.str(), QStringLiteral("MODE"));
        // Row 2 is still selected, so the edit has to follow the new name of its column at once.
        EXPECT_EQ(w.eName->text(), QStringLiteral("TIME_ON"));
        // not a logbook: the roles are off and saved as 0
        w.Pendrova->setChecked(true);
        EXPECT_FALSE(w.ZuordGroup->isEnabled());
        w.btnBeenden->click();
    });
    const TImporteinstellung e = d();
    // 255 is the stored form of a set tick. The Call role is saved as 0 even though column 1 is
    // named CALL.
    EXPECT_EQ(+e.assiKeinLogbuch, 255);
    EXPECT_EQ(+e.assiRufZNr, 0);
    EXPECT_EQ(e.assiDBBlock[0].s.str(), QStringLiteral("CALL"));
}

TEST_F(TextAssistent, NamesTypedOnPageThreeSurviveTheCompleteMapping)
{
    neuesLabel();
    QStringList namenImDialog;
    // Takes the place of the mapping dialog opened by Button1: it notes the names it is handed,
    // sets Mode and SubMode to column 4 and writes the definition back. Returning true lets the
    // wizard go on; false would end it.
    importDienste().FeldZuordnung = [&](uint8_t import, const TdbProject *,
                                        TdbImporteinstellung &dd) {
        EXPECT_EQ(import, 2);
        TImporteinstellung e = dd.getRecImporteinstellung();
        for (int k = 0; k < 4; ++k)
            namenImDialog << e.assiDBBlock[k].s.str();
        e.assiSubModeNr = 4;
        e.assiModeNr = 4;
        dd.setRecImporteinstellung(e);
        return true;
    };
    lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        w.eNummer->setCurrentRow(0);
        w.eName->setText(QStringLiteral("CALL"));
        w.Button1->click();
        QComboBox *call = w.findChild<QComboBox *>(QStringLiteral("eRufzeichen"));
        QComboBox *mode = w.findChild<QComboBox *>(QStringLiteral("eMode"));
        // The typed name has to survive the round through the definition, and the untouched column
        // keeps its given name.
        EXPECT_EQ(w.spalten()[0].s.str(), QStringLiteral("CALL"));
        EXPECT_EQ(w.spalten()[1].s.str(), QStringLiteral("Feld02"));
        EXPECT_EQ(zeileVon(call), 0);
        EXPECT_EQ(call->itemText(1), QStringLiteral(" 1  CALL"));
        EXPECT_EQ(zeileVon(mode), 3); // what the mapping chose comes back
        EXPECT_EQ(w.eNummer->count(), 4);
        // leaving the page and coming back starts the names afresh
        w.btnzurueck->click();
        w.btnweiter->click();
        // Only the names start afresh. The Call role chosen through the name is kept, as
        // assiRufZNr is still 1 after finishing.
        EXPECT_EQ(w.spalten()[0].s.str(), QStringLiteral("Feld01"));
        w.btnBeenden->click();
    });
    EXPECT_EQ(namenImDialog, QStringList({"CALL", "Feld02", "Feld03", "Feld04"}));
    const TImporteinstellung e = d();
    EXPECT_EQ(+e.assiSubModeNr, 4); // a role the page does not show keeps its number
    EXPECT_EQ(+e.assiModeNr, 4);
    EXPECT_EQ(+e.assiRufZNr, 1);
}

TEST_F(TextAssistent, EscapeOrClosingPastTheFirstPageAsksBeforeTheWizardIsDropped)
{
    neuesLabel();
    const QString datei = schreibe(QStringLiteral("log.txt"), kCsv);
    struct Fall
    {
        int weiter;            // pages gone on before Escape
        bool schliessen;       // the window's close button instead of Escape
        QStringList antworten; // answers to the questions, in turn
        QStringList seiten;    // the page after each Escape, "zu" once closed
    } faelle[] = {
        {0, false, {}, {"zu"}},
        {3, false, {"BitBtnNein", "BitBtnJa"}, {"tab3", "zu"}},
        {1, false, {"BitBtnJa"}, {"zu"}},
        {3, true, {"BitBtnNein", "BitBtnJa"}, {"tab3", "zu"}},
    };
    // In the second case Escape is pressed on page 3. The first question is answered with
    // BitBtnNein and the page stays tab3; the second is answered with BitBtnJa and the wizard
    // closes. On the first page Escape closes it without a question.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.weiter) + (fall.schliessen ? " schliessen" : " Esc"));
        QStringList antworten = fall.antworten, fragen, seiten;
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f)) {
                for (int i = 0; i < fall.weiter; ++i)
                    w->btnweiter->click();
                // Stops as soon as the form has a result. The limit of three attempts keeps a
                // wizard that refuses to close from holding the test in an endless loop.
                for (int i = 0; i < 3 && w->ModalResult() == mrNone; ++i) {
                    if (fall.schliessen)
                        w->close();
                    else
                        sendKey(*w, Qt::Key_Escape);
                    seiten << (w->ModalResult() == mrNone ? seite(*w) : QStringLiteral("zu"));
                }
                return;
            }
            // The question comes up while the Escape or close call above is still running, so this
            // part of the handler runs nested inside the first. fragen and antworten are therefore
            // up to date before the page is noted in seiten.
            fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            // A question for which no answer is left is still counted in fragen, so the comparison
            // of the sizes below reports it.
            if (!antworten.isEmpty())
                f.findChild<QAbstractButton *>(antworten.takeFirst())->click();
        });
        TLogEinlesenAssiCtrl c;
        c.Init(nullptr, label.get(), def.get(), qvStringToShort(datei));
        EXPECT_FALSE(c.Execute());
        EXPECT_EQ(seiten, fall.seiten);
        EXPECT_EQ(fragen.size(), fall.antworten.size());
        for (const QString &f : fragen)
            EXPECT_EQ(f, QStringLiteral("Den Import abbrechen? Die Angaben des Assistenten gehen "
                                        "verloren."));
    }
}

TEST_F(TextAssistent, ThePreviewScrollsSidewaysOnlyForLinesWiderThanItself)
{
    neuesLabel();
    const QByteArray lang = "DL1ABC;" + QByteArray(400, 'x') + "\r\n";
    // Four lines of three characters on one side, a line of more than 400 on the other. The size
    // of the content tells the two apart further down.
    for (const QByteArray &inhalt : {QByteArray("a;b\r\nc;d\r\ne;f\r\ng;h\r\n"), kCsv + lang}) {
        // -1 fits neither expectation, so the test also fails if the step never ran.
        int bereich = -1;
        lauf(schreibe(QStringLiteral("log.txt"), inhalt), [&](TLogEinlesenAssiForm &w) {
            // The range of the scroll bar comes from the layout of the view. The form is therefore
            // shown and the pending events are processed before the maximum is read.
            w.show();
            w.btnweiter->click();
            QApplication::processEvents();
            bereich = w.eDatei1->horizontalScrollBar()->maximum();
            w.btnabbruch->click();
        });
        if (inhalt.size() < 40)
            EXPECT_EQ(bereich, 0) << "vier kurze Zeilen";
        else
            EXPECT_GT(bereich, 0) << "eine lange Zeile";
    }
}

TEST_F(TextAssistent, GesamtenImportAbbrechenInTheMappingEndsTheWizard)
{
    neuesLabel();
    // The mapping answers false, which has to end the whole wizard and not just the mapping:
    // Button1 leaves the form with mrCancel, and Execute returns false.
    importDienste().FeldZuordnung = [](uint8_t, const TdbProject *, TdbImporteinstellung &) {
        return false;
    };
    const bool r = lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        w.Button1->click();
        EXPECT_EQ(w.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(r);
}

TEST_F(TextAssistent, FixedWidthBreaksBecomeWidthsAndComeBack)
{
    neuesLabel();
    // The lines hold 3, 5 and 2 blanks and no other separator, so no count agrees and fixed width
    // is preselected. Counted from 1, the date starts at character 9 and the mode at 18 in the
    // first two lines.
    const QByteArray fest = "DL1ABC  20210102 SSB\r\nF5XY    20210103 CW\r\nQSO: 14025 CW\r\n";
    lauf(schreibe(QStringLiteral("fest.txt"), fest), [&](TLogEinlesenAssiForm &w) {
        w.btnweiter->click();
        EXPECT_TRUE(w.eFest->isChecked());
        w.btnweiter->click();
        ASSERT_EQ(seite(w), QStringLiteral("tab2b"));
        // The second argument sets a break when true and removes it when false. 18 is set before 9
        // to show that the list is stored in ascending order. 300 does not fit into a byte and
        // must be dropped; cut to a byte it would come back as a break at 44.
        w.eDateiMouseDown(18, true);
        w.eDateiMouseDown(9, true);
        w.eDateiMouseDown(300, true); // beyond what a break can hold
        EXPECT_TRUE(w.eDatei2b->zelle(0, 9).startsWith(QLatin1Char('|')));
        // Pictures are saved only when the environment variable names a directory; otherwise
        // nothing is written.
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/textassistent_feste_breite.png"));
        w.btnweiter->click();
        // Two breaks make three columns.
        EXPECT_EQ(w.eNummer->count(), 3);
        w.btnzurueck->click();
        ASSERT_EQ(seite(w), QStringLiteral("tab2b"));
        // By now the breaks have been turned into widths for page 3. Both marks have to be back at
        // 9 and 18, not at the widths 8 and 9.
        EXPECT_TRUE(w.eDatei2b->zelle(0, 9).startsWith(QLatin1Char('|')));
        EXPECT_TRUE(w.eDatei2b->zelle(0, 18).startsWith(QLatin1Char('|')));
        w.btnweiter->click();
        w.btnBeenden->click();
    });
    TImporteinstellung e = d();
    EXPECT_EQ(+e.assiDateiTyp, 3);
    EXPECT_EQ(+e.assiqvTrenner[0], 9);
    EXPECT_EQ(+e.assiqvTrenner[1], 18);
    EXPECT_EQ(+e.assiqvTrenner[2], 0);
    // The stored widths follow from the breaks: 9 - 1 = 8, then 18 - 9 = 9, then 255 for the rest
    // of the line, with 0 as the end.
    EXPECT_EQ(+e.assiDBBlock[0].anz, 8);
    EXPECT_EQ(+e.assiDBBlock[1].anz, 9);
    EXPECT_EQ(+e.assiDBBlock[2].anz, 255);
    EXPECT_EQ(+e.assiDBBlock[3].anz, 0);

    // the definition now has a type: no new detection; removing 18 leaves 8 and 255
    lauf(schreibe(QStringLiteral("fest.txt"), fest), [&](TLogEinlesenAssiForm &w) {
        w.btnweiter->click();
        w.btnweiter->click();
        w.eDateiMouseDown(18, false);
        w.btnweiter->click();
        w.btnBeenden->click();
    });
    e = d();
    EXPECT_EQ(+e.assiDBBlock[0].anz, 8);
    EXPECT_EQ(+e.assiDBBlock[1].anz, 255);
    // With 18 removed the list ends after its first break, so the second entry must be 0 again and
    // not keep the old position.
    EXPECT_EQ(+e.assiqvTrenner[1], 0);
}

TEST_F(TextAssistent, TabIsStoredAsNineAndShownAgain)
{
    neuesLabel();
    const QString datei = schreibe(QStringLiteral("log.txt"), kCsv);
    lauf(datei, [&](TLogEinlesenAssiForm &w) {
        w.btnweiter->click();
        w.btnweiter->click();
        w.eTab->click();
        w.eZusammen->click();
        w.eTextZeichen->setCurrentIndex(0);
        // Going on and coming back makes the wizard store page 2a and fill it again from the
        // definition, so the tab button must come back checked from the stored character.
        w.btnweiter->click();
        w.btnzurueck->click();
        EXPECT_TRUE(w.eTab->isChecked());
        w.btnabbruch->click();
    });
    const TImporteinstellung e = d();
    EXPECT_EQ(+e.assiTrennz, '\t');
    // 255 stands for the set tick of eZusammen, and entry 0 of eTextZeichen is the double quote.
    // These values are kept although the wizard was cancelled.
    EXPECT_EQ(+e.assiTrennzZusammen, 255);
    EXPECT_EQ(+e.assiTextzeichen, '"');
}

TEST_F(TextAssistent, ADefinitionWithAFileTypeIsNotDetectedAgain)
{
    neuesLabel();
    TImporteinstellung e = d();
    // Type 3 and the comma both contradict kCsv, which has semicolons. A detection would change
    // them, so finding them unchanged proves that none took place.
    e.assiDateiTyp = 3;
    e.assiTrennz = ',';
    def->setRecImporteinstellung(e);
    lauf(schreibe(QStringLiteral("log.txt"), kCsv), [&](TLogEinlesenAssiForm &w) {
        w.btnweiter->click();
        EXPECT_TRUE(w.eFest->isChecked());
        w.btnabbruch->click();
    });
    EXPECT_EQ(d().assiDateiTyp, 3);
    EXPECT_EQ(d().assiTrennz, ',');
}

// The file's first bytes read as a dBase head of 521 descriptors: no dBase warning comes up.
TEST_F(TextAssistent, TheImportRunUsesTheWizardForAnUnknownTextFile)
{
    neuesLabel();
    const QString datei = schreibe(QStringLiteral("log.txt"), kCsv);
    // The services around the wizard are replaced: the file name comes without a file dialog, the
    // search for a file does nothing, and the text import only sets the number of QSOs to 1. What
    // the log holds at the end are thus the wizard's settings.
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    importDienste().Einlesen_Logbuch_Text = [](TLogEinlesenFkt &run) {
        run.dbProjectFest->setLogbuchAnzahl(1);
        return true;
    };
    int seiten = 0;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f);
        if (!w) {
            andere << QString::fromLatin1(f.metaObject()->className());
            // The texts of the labels are noted as well, so that a failure shows which message
            // came up.
            for (QLabel *l : f.findChildren<QLabel *>())
                andere << l->text();
            return;
        }
        for (int i = 0; i < 3; ++i, ++seiten)
            w->btnweiter->click();
        w->findChild<QComboBox *>(QStringLiteral("eRufzeichen"))->setCurrentIndex(1);
        w->btnBeenden->click();
    });
    EXPECT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_EQ(seiten, 3);
    EXPECT_TRUE(andere.isEmpty()) << qPrintable(andere.join(' '));
    const TLLogbuch LL = gespeichert();
    // The definition made in the wizard has to arrive in the stored log: 2 for delimited, the
    // separator, and column 1 as Call.
    EXPECT_EQ(+LL.DateiTyp, 2);
    EXPECT_EQ(+LL.Trennz, ';');
    EXPECT_EQ(+LL.RufZNr, 1);
}

// Quoted fields holding the separator: the preview of page 2a shows the fields the import
// stores, and page 3 offers as many columns.
TEST_F(TextAssistent, ThePreviewSplitsQuotedFieldsAsTheImportDoes)
{
    neuesLabel();
    // The first line holds doubled quotes, which stand for one quote inside a quoted field, and
    // the third holds a semicolon between quotes. Split at every semicolon, the third line would
    // have five fields instead of four.
    const QString datei =
        schreibe(QStringLiteral("log.txt"), "DL1ABC;02.01.2021;\"Jo \"\"Ham\"\"\";SSB\r\n"
                                            "F5XY;21.12.2020;Eve;FT8\r\n"
                                            "OK1XYZ;03.01.2021;\"Ann; Bob\";CW\r\n");
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    QList<QStringList> vorschau;
    int spalten = 0;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f);
        if (!w) {
            andere << QString::fromLatin1(f.metaObject()->className());
            return;
        }
        w->btnweiter->click();
        w->btnweiter->click();
        // Setting the index in code does not send activated, which Qt keeps for a choice by the
        // user. It is sent by hand in the next line, so that the form treats the qualifier as
        // chosen.
        w->eTextZeichen->setCurrentIndex(0);
        emit w->eTextZeichen->activated(0);
        ASSERT_EQ(w->eTextZeichen->currentText(), QStringLiteral("\""));
        for (int r = 0; r < 3; ++r) {
            QStringList felder = w->eDatei2a->zelle(r, 0).split(QLatin1Char('|'));
            // The preview fills its columns up with blanks, which the stored values do not have,
            // so they are removed before the comparison.
            for (QString &t : felder)
                while (t.endsWith(QLatin1Char(' ')))
                    t.chop(1);
            vorschau << felder;
        }
        w->btnweiter->click();
        spalten = w->eNummer->count();
        w->findChild<QComboBox *>(QStringLiteral("eRufzeichen"))->setCurrentIndex(1);
        w->findChild<QComboBox *>(QStringLiteral("eDatum"))->setCurrentIndex(2);
        w->eNummer->setCurrentRow(1);
        // Entry 4 is 01.02.2021, the form of the dates in this file. It applies to the selected
        // row, hence the row is set first.
        emit w->eFormat->activated(4);
        w->btnBeenden->click();
    });
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_EQ(spalten, 4);
    ASSERT_EQ(vorschau.size(), 3);
    EXPECT_EQ(vorschau[2], QStringList({"OK1XYZ", "03.01.2021", "Ann; Bob", "CW"}));
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    QList<QStringList> gelesen;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
        QStringList felder;
        for (int k = 1; k <= 4; ++k)
            felder << q.Logbuch_GetQSOStr(k);
        gelesen << felder;
    }
    // The order in which the log returns the QSOs need not be that of the file, so both lists are
    // sorted and compared as sets of lines.
    std::sort(gelesen.begin(), gelesen.end());
    std::sort(vorschau.begin(), vorschau.end());
    EXPECT_EQ(gelesen, vorschau);
}

// Names taken from the first line: the data begin on the line after it.
TEST_F(TextAssistent, TheNamesLineIsNoQso)
{
    neuesLabel();
    struct Fall
    {
        int32_t ersteZeile; // "Import beginnen in Zeile:"
        bool namen;         // "Namen aus erster Zeile nehmen"
        int32_t erwartet;
    };
    const QString datei = schreibe(QStringLiteral("log.txt"), kCsv);
    for (const Fall f : {Fall{0, true, 2}, Fall{1, true, 2}, Fall{3, true, 3}, Fall{0, false, 0},
                         Fall{1, false, 1}}) {
        SCOPED_TRACE(testing::Message() << f.ersteZeile << ' ' << f.namen);
        // Each case starts from an empty definition, or the start line saved by the previous case
        // would be carried over.
        def->Clear();
        lauf(datei, [&](TLogEinlesenAssiForm &w) {
            w.btnweiter->click();
            w.eErsteZeile->setValue(f.ersteZeile);
            w.btnweiter->click();
            w.btnweiter->click();
            w.eErste->setChecked(f.namen);
            w.btnBeenden->click();
        });
        EXPECT_EQ(+d().assiErsteZeile, f.erwartet);
    }
    // names set afresh on coming back to page 3 come from no line
    def->Clear();
    lauf(datei, [&](TLogEinlesenAssiForm &w) {
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        w.eErste->setChecked(true);
        w.btnzurueck->click();
        w.btnweiter->click();
        EXPECT_FALSE(w.eErste->isChecked());
        EXPECT_EQ(w.spalten()[0].s.str(), QStringLiteral("Feld01"));
        w.btnBeenden->click();
    });
    EXPECT_EQ(+d().assiErsteZeile, 0);
}

// An export of 65 columns in lines of about 350 bytes, with the names in its first line: the
// wizard offers it as delimited, names the 52 columns from the whole first line, and the import
// stores every field of the first 52 columns, reads them back in the log and the print list,
// and names the columns past the 52nd; a re-read does the same.
TEST_F(TextAssistent, AWideExportReachesTheLogWholeAndNamesWhatItCannotHold)
{
    neuesLabel();
    QStringList namen;
    for (int k = 1; k <= 65; ++k)
        namen << QStringLiteral("SPALTE_%1").arg(k, 3, 10, QLatin1Char('0'));
    // Index k is column k + 1. Names with a meaning of their own are also placed far to the right:
    // TIME_OFF is column 45, TX_PWR 47 and NOTES 50, so that a line cut short would lose them.
    namen[0] = QStringLiteral("CALL");
    namen[1] = QStringLiteral("QSO_DATE");
    namen[2] = QStringLiteral("TIME_ON");
    namen[44] = QStringLiteral("TIME_OFF");
    namen[46] = QStringLiteral("TX_PWR");
    namen[49] = QStringLiteral("NOTES");
    const QStringList calls = {"DL1ABC", "OK1XYZ", "G4ABC"};
    QList<QStringList> daten;
    QByteArray inhalt = namen.join(';').toLatin1() + "\r\n";
    for (int i = 0; i < calls.size(); ++i) {
        QStringList z;
        // Each filler names its QSO and its column: b0007 is column 7 of the second QSO. A value
        // that lands in the wrong column or the wrong QSO therefore cannot pass unnoticed.
        for (int k = 1; k <= 65; ++k)
            z << QStringLiteral("%1%2").arg(QChar('a' + i)).arg(k, 4, 10, QLatin1Char('0'));
        z[0] = calls[i];
        z[1] = QStringLiteral("2024030%1").arg(i + 1);
        z[44] = QStringLiteral("12%1").arg(10 + i);
        z[46] = QStringLiteral("100");
        z[49] = QStringLiteral("Notiz Nummer %1").arg(i);
        daten << z;
        inhalt += z.join(';').toLatin1() + "\r\n";
    }
    // Checks on the test data themselves. With shorter values the lines would no longer be long
    // enough for the test to say something about long lines.
    ASSERT_GT(daten[0].join(';').size(), 350);
    ASSERT_GT(daten[0].mid(0, 45).join(';').size(), 255); // TIME_OFF lies past byte 255
    const QString datei = schreibe(QStringLiteral("export.csv"), inhalt);
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    bool getrennt = false, semikolon = false;
    int spalten = 0;
    QString name52;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f);
        if (!w) {
            andere << QString::fromLatin1(f.metaObject()->className());
            return;
        }
        w->btnweiter->click();
        getrennt = w->eGetrennt->isChecked();
        w->btnweiter->click();
        semikolon = w->eSemikolon->isChecked();
        w->btnweiter->click();
        spalten = w->eNummer->count();
        w->eErste->setChecked(true);
        // Index 51 is column 52, the last one the log takes. Its name begins 539 bytes into the
        // first line, so the wizard must have read that line well past 255 bytes.
        name52 = w->spalten()[51].s.str();
        w->findChild<QComboBox *>(QStringLiteral("eRufzeichen"))->setCurrentIndex(1);
        w->findChild<QComboBox *>(QStringLiteral("eDatum"))->setCurrentIndex(2);
        w->btnBeenden->click();
    });
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_TRUE(andere.isEmpty()) << qPrintable(andere.join(' '));
    EXPECT_TRUE(getrennt);
    EXPECT_TRUE(semikolon);
    EXPECT_EQ(spalten, 52);
    EXPECT_EQ(name52, QStringLiteral("SPALTE_052"));

    // mid(52) starts with the 53rd name, so the message has to list SPALTE_053 to SPALTE_065, 13
    // names in their order.
    const QString nichtEingelesen =
        QStringLiteral("Nicht eingelesen (mehr als 52 Spalten): Spalten 53 bis 65 (") +
        namen.mid(52).join(QStringLiteral(", ")) + QStringLiteral(").");
    // The same checks serve the first import and the re-read: the settings, the 52 raw fields of
    // each QSO, call and date as the log gives them, and the message about the columns left out.
    const auto pruefe = [&](const char *wann) {
        SCOPED_TRACE(wann);
        const TLLogbuch LL = gespeichert();
        EXPECT_EQ(+LL.DateiTyp, 2);
        EXPECT_EQ(+LL.ErsteZeile, 2);
        EXPECT_EQ(+LL.LogbuchAnzahl, 3);
        const TQSOProjekt p = QSOProjektAus(*label);
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        QList<QStringList> gelesen;
        QStringList datum;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true)) {
            const TLogbuchQd rec = log.getRecVx3();
            QStringList z;
            for (int k = 1; k <= 52; ++k)
                z << LbRohFeld(p, rec, k, false);
            gelesen << z;
            // The numbers given to LbGet are not the columns of the file: 2 yields the call and 1
            // the date, as the expected texts below show, although CALL is column 1 in the file.
            datum << log.LbGet(2) + ' ' + log.LbGet(1);
        }
        std::sort(gelesen.begin(), gelesen.end());
        QList<QStringList> erwartet;
        for (const QStringList &z : daten)
            erwartet << z.mid(0, 52);
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(gelesen, erwartet);
        datum.sort();
        EXPECT_EQ(datum,
                  QStringList({"DL1ABC 01.03.2024", "G4ABC 03.03.2024", "OK1XYZ 02.03.2024"}));
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].endsWith(nichtEingelesen)) << meldungen[0].toStdString();
        // The list is emptied so that the next call finds only the message of its own run; the
        // check for exactly one message depends on it.
        meldungen.clear();
    };
    pruefe("first import");

    // a QSO chosen for printing keeps its whole line
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(log.Erste(1, eDBLimitAll));
        // Copies the QSO from the log to the print list. Column 50 is compared because it lies
        // past byte 255 of the line, so a copy that cut the line there would lose it.
        ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAddFastChecked, false, QString(), false));
        const QString notiz = LbRohFeld(QSOProjektAus(*label), log.getRecVx3(), 50, false);
        ASSERT_TRUE(liste.Erste(1, eDBLimitAll));
        EXPECT_EQ(LbRohFeld(QSOProjektAus(*label), liste.getRecVx3(), 50, false), notiz);
        EXPECT_TRUE(notiz.startsWith(QStringLiteral("Notiz Nummer")));
    }

    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    pruefe("re-read");
}

// Every date and time format the wizard offers, each chosen with the arrow key for a column of
// one text file written in that form: the log reads each QSO's own date or time from it, the
// placeholder of the column takes the picture of the form, and prints the value in it. The
// formats longer than the eight characters a column keeps are stored cut and still print whole.
TEST_F(TextAssistent, EveryDateAndTimeFormatReadsTheFilesValuesAndPrintsThemInThePlaceholder)
{
    struct Form
    {
        const char *eintrag; // the wizard's entry
        const char *datei;   // how the file writes the values (Qt's letters)
        const char *bild;    // the placeholder's picture
    };
    // The order is that of the wizard's list and has to stay so: entry k of the list, counted from
    // 1 behind Standard, belongs to formen[k - 1]. The comparison of angeboten with eintraege
    // guards this.
    const Form formen[] = {
        {"1.2.21", "d.M.yy", "dd.mm.yy"},
        {"1.2.2021", "d.M.yyyy", "dd.mm.yyyy"},
        {"01.02.21", "dd.MM.yy", "dd.mm.yy"},
        {"01.02.2021", "dd.MM.yyyy", "dd.mm.yyyy"},
        {"1/2/21", "d/M/yy", "dd/mm/yy"},
        {"1/2/2021", "d/M/yyyy", "dd/mm/yyyy"},
        {"01/02/99", "dd/MM/yy", "dd/mm/yy"},
        {"01/02/2021", "dd/MM/yyyy", "dd/mm/yyyy"},
        {"99/2/1", "yy/M/d", "yy/mm/dd"},
        {"2021/2/1", "yyyy/M/d", "yyyy/mm/dd"},
        {"99/02/01", "yy/MM/dd", "yy/mm/dd"},
        {"2021/02/01", "yyyy/MM/dd", "yyyy/mm/dd"},
        {"99-02-01", "yy-MM-dd", "yy-mm-dd"},
        {"2021-02-01", "yyyy-MM-dd", "yyyy-mm-dd"},
        {"010299", "MMddyy", "mmddyy"},
        {"310199", "ddMMyy", "ddmmyy"},
        {"01022021", "MMddyyyy", "mmddyyyy"},
        {"31012021", "ddMMyyyy", "ddmmyyyy"},
        {"990201", "yyMMdd", "yymmdd"},
        {"20210201", "yyyyMMdd", "yyyymmdd"},
        {"1:23", "H:mm", "hh:mm"},
        {"01:23", "HH:mm", "hh:mm"},
        {"0123", "HHmm", "hhmm"},
    };
    constexpr int kFormen = int(std::size(formen));
    // one- and two-digit days and months, both centuries of two-digit years
    const QList<QDateTime> wann = {
        {QDate(2021, 2, 1), QTime(0, 5)},    {QDate(2003, 7, 9), QTime(9, 7)},
        {QDate(2021, 3, 12), QTime(12, 30)}, {QDate(1999, 12, 3), QTime(23, 59)},
        {QDate(2026, 12, 31), QTime(7, 45)}, {QDate(1995, 10, 28), QTime(18, 0)},
    };
    // Only the pictures of times contain an h, so the picture is enough to tell the two kinds
    // apart.
    const auto istZeit = [](const Form &f) { return QByteArray(f.bild).contains('h'); };
    QStringList kopf{QStringLiteral("CALL")};
    for (int k = 0; k < kFormen; ++k)
        kopf << QStringLiteral("S%1").arg(k + 1, 2, 10, QLatin1Char('0'));
    QByteArray inhalt = kopf.join(';').toLatin1() + "\r\n";
    for (int i = 0; i < wann.size(); ++i) {
        // The digit in the call is the index into wann, by which each QSO is matched later
        // whatever order the log returns. It is read as a single character, so wann may not grow
        // beyond ten entries.
        QStringList z{QStringLiteral("DL%1AA").arg(i)};
        for (const Form &f : formen)
            z << (istZeit(f) ? wann[i].time().toString(QString::fromLatin1(f.datei))
                             : wann[i].date().toString(QString::fromLatin1(f.datei)));
        inhalt += z.join(';').toLatin1() + "\r\n";
    }

    neuesLabel();
    const QString datei = schreibe(QStringLiteral("formen.csv"), inhalt);
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    QStringList angeboten;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<TLogEinlesenAssiForm *>(&f);
        if (!w) {
            andere << QString::fromLatin1(f.metaObject()->className());
            // An unexpected form is closed after it has been noted, so that the run can go on.
            f.close();
            return;
        }
        for (int i = 0; i < 3; ++i)
            w->btnweiter->click();
        w->eErste->setChecked(true);
        // Starts at 1 because entry 0 is Standard and not a format.
        for (int k = 1; k < w->eFormat->count(); ++k)
            angeboten << w->eFormat->itemText(k);
        for (int k = 1; k <= kFormen && k < w->eFormat->count(); ++k) {
            // Row 0 is CALL, so row k belongs to formen[k - 1]. A row without a format shows entry
            // 0, and Down walks from there to k. For 1:23 that is entry 21, reached past all
            // twenty date formats, none of which may leave its date type behind.
            w->eNummer->setCurrentRow(k);
            w->eFormat->setFocus();
            while (w->eFormat->currentIndex() < k)
                sendKey(*w, Qt::Key_Down);
        }
        w->btnBeenden->click();
        EXPECT_EQ(w->ModalResult(), mrOk);
    });
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_TRUE(andere.isEmpty()) << qPrintable(andere.join(' '));
    QStringList eintraege;
    for (const Form &f : formen)
        eintraege << QString::fromLatin1(f.eintrag);
    ASSERT_EQ(angeboten, eintraege);
    // The label is read again after the import, before its column formats are asked for below.
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    int gelesen = 0;
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++gelesen) {
        // Takes the digit out of calls such as DL3AA: the third character is the index into wann.
        const int i = log.Logbuch_GetQSOStr(1).mid(2, 1).toInt();
        ASSERT_LT(i, wann.size());
        for (int k = 0; k < kFormen; ++k) {
            const Form &f = formen[k];
            SCOPED_TRACE(testing::Message() << f.eintrag << " QSO " << i);
            // k counts the forms from 0 and CALL takes column 1, so form 0 stands in column 2.
            const int spalte = k + 2;
            const bool zeit = istZeit(f);
            bool istDatum = false;
            int32_t tag = 0;
            // the list's plain text: the date or time as the log keeps them
            const QString text = log.Logbuch_GetQSOStr(spalte, QString(), istDatum, tag);
            // istDatum is filled by the call above and must be false for time columns.
            EXPECT_EQ(istDatum, !zeit);
            if (zeit) {
                EXPECT_EQ(text, wann[i].time().toString(QStringLiteral("HH:mm")));
            } else {
                EXPECT_EQ(text, wann[i].date().toString(QStringLiteral("dd.MM.yyyy")));
                const QDate d = wann[i].date();
                // The day number is checked beside the text, calculated from the QSO's own date.
                // With day and month exchanged, 1 February 2021 would give the number of 2
                // January.
                EXPECT_EQ(tag, oDates().DMYtoDate(d.day(), d.month(), d.year()));
            }
            // the placeholder the designer makes for the column, and what it prints
            const QString bild = label->getFormatString(spalte);
            EXPECT_EQ(bild, QString::fromLatin1(f.bild));
            // The placeholder writes its pictures in small letters, but for Qt mm are minutes and
            // MM months. A time picture therefore gets HH, and a date picture gets MM, before Qt
            // formats the expected text.
            const QString qt =
                zeit ? QString(bild).replace(QStringLiteral("hh"), QStringLiteral("HH"))
                     : QString(bild).replace(QStringLiteral("mm"), QStringLiteral("MM"));
            EXPECT_EQ(log.Logbuch_GetQSOStr(spalte, bild, istDatum, tag),
                      zeit ? wann[i].time().toString(qt) : wann[i].date().toString(qt));
        }
    }
    // Without this count a log that returned no QSO would pass, since the checks stand inside the
    // loop.
    EXPECT_EQ(gelesen, wann.size());
}

// A file of 52 columns: every role list begins with an empty entry, so a role can be taken
// away again (Delete in the closed list, or the empty entry); typing a number in the open or
// closed list chooses that number's column, not the first entry beginning with the digit.
TEST_F(TextAssistent, RoleListsTakeTypedNumbersAndCanBeCleared)
{
    neuesLabel();
    QStringList kopf, zeile;
    for (int k = 1; k <= 52; ++k) {
        kopf << QStringLiteral("F%1").arg(k);
        zeile << QStringLiteral("w%1").arg(k);
    }
    zeile[0] = QStringLiteral("DL1ABC");
    zeile[1] = QStringLiteral("20240302");
    const QByteArray csv = (kopf.join(';') + "\r\n" + zeile.join(';') + "\r\n").toLatin1();
    // a definition from an earlier run names column 52 as QSL via
    TImporteinstellung e0 = def->getRecImporteinstellung();
    // Gives the list for QSL via a value from the start, so that the test can take away a role it
    // did not set itself.
    e0.assiqslviaNr = 52;
    def->setRecImporteinstellung(e0);
    QString leer, nachFuenf, nachZweiUndFuenfzig, geschlossenSieben, nachEntf, imPopup;
    int eintraege = 0;
    // Keys typed one after the other belong together however slowly the machine delivers them.
    struct Tippabstand
    {
        // The initialiser runs before the body of the constructor and so saves the old interval
        // before it is changed; the destructor puts it back when the test ends. The new value is
        // one day in milliseconds.
        const int alt = QApplication::keyboardInputInterval();
        Tippabstand() { QApplication::setKeyboardInputInterval(24 * 3600 * 1000); }
        ~Tippabstand() { QApplication::setKeyboardInputInterval(alt); }
    } tippabstand;
    const bool r = lauf(schreibe(QStringLiteral("breit.csv"), csv), [&](TLogEinlesenAssiForm &w) {
        // The form is given a size and shown because the test opens a real popup list.
        w.resize(1024, 768);
        w.show();
        for (int i = 0; i < 3; ++i)
            w.btnweiter->click();
        ASSERT_EQ(seite(w), QStringLiteral("tab3"));
        QComboBox *via = w.findChild<QComboBox *>(QStringLiteral("eqslvia"));
        QComboBox *call = w.findChild<QComboBox *>(QStringLiteral("eRufzeichen"));
        QComboBox *datum = w.findChild<QComboBox *>(QStringLiteral("eDatum"));
        eintraege = call->count();
        // Joins the text shown and the first entry with a bar, so a single bar is left only if
        // both are empty.
        leer = call->currentText() + QLatin1Char('|') + call->itemText(0);
        EXPECT_EQ(via->currentText(), QStringLiteral("52"));

        // the open list: "5" is column 5, "5" "2" is column 52, Enter takes it
        call->setFocus();
        call->showPopup();
        // While the list is open its view receives the keys, not the combo box, so the events are
        // sent there.
        taste(call->view(), Qt::Key_5, QStringLiteral("5"));
        nachFuenf = call->view()->currentIndex().data().toString();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                QStringLiteral("/textassistent_rolle_getippt.png"));
        }
        taste(call->view(), Qt::Key_2, QStringLiteral("2"));
        nachZweiUndFuenfzig = call->view()->currentIndex().data().toString();
        // Only Return takes the marked entry over; until then the digits just move the mark inside
        // the view.
        taste(call->view(), Qt::Key_Return);
        imPopup = call->currentText();

        // the closed list: "1" chooses column 1, Delete takes the role away again
        taste(call, Qt::Key_1, QStringLiteral("1"));
        EXPECT_EQ(call->currentText(), QStringLiteral(" 1"));
        taste(datum, Qt::Key_7, QStringLiteral("7"));
        geschlossenSieben = datum->currentText();
        // Delete empties the role and also has to end the number typed so far. With the interval
        // set to one day, the following 2 would otherwise be read together with the earlier 7 as
        // 72. It must choose column 2, which is what the definition shows at the end.
        taste(datum, Qt::Key_Delete);
        taste(datum, Qt::Key_2, QStringLiteral("2"));
        taste(via, Qt::Key_Delete);
        nachEntf = via->currentText();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/textassistent_rollen.png"));
        w.eNummer->setCurrentRow(1);
        emit w.eFormat->activated(w.eFormat->findText(QStringLiteral("20210201")));
        w.btnBeenden->click();
        EXPECT_EQ(w.ModalResult(), mrOk);
    });
    EXPECT_TRUE(r);
    // 52 columns and the empty entry in front of them.
    EXPECT_EQ(eintraege, 53);
    EXPECT_EQ(leer, QStringLiteral("|"));
    EXPECT_EQ(nachFuenf, QStringLiteral(" 5"));
    EXPECT_EQ(nachZweiUndFuenfzig, QStringLiteral("52"));
    EXPECT_EQ(imPopup, QStringLiteral("52"));
    EXPECT_EQ(geschlossenSieben, QStringLiteral(" 7"));
    EXPECT_TRUE(nachEntf.isEmpty()) << nachEntf.toStdString();
    const TImporteinstellung e = d();
    EXPECT_EQ(+e.assiRufZNr, 1);
    EXPECT_EQ(+e.assiDatumNr, 2);
    // Column 52 came from the earlier definition; after Delete the role has to be saved as 0 and
    // not keep its old number.
    EXPECT_EQ(+e.assiqslviaNr, 0);
    EXPECT_EQ(+e.assiModeNr, 0);
}

// A left click on character p of the fixed-width preview, as the mouse gives it.
void klickeZeichen(TQvTextFileViewer *v, int p)
{
    // The preview has one model column per character, so p is used directly as the column of row
    // 0.
    const QModelIndex i = v->model()->index(0, p);
    // visualRect gives a usable place only for an item inside the visible area, so the character
    // is scrolled into view before its rectangle is asked for.
    v->scrollTo(i);
    const QPointF punkt = v->visualRect(i).center();
    QMouseEvent druck(QEvent::MouseButtonPress, punkt, v->viewport()->mapToGlobal(punkt),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Mouse events of an item view arrive at its viewport, and visualRect counts in the viewport's
    // coordinates, so the press is sent there.
    QApplication::sendEvent(v->viewport(), &druck);
}

// Carries the detection on to the stored log: the bytes of a file, the presets the wizard must
// show for them, and the fields the log must hold after finishing with these presets. trenner and
// textZeichen are empty for fixed width, where page 2a is not visited; brueche is used only there.
struct ErkennungsFall
{
    const char *was;
    QByteArray datei;
    bool getrennt;           // "getrennt " preselected on page 1
    const char *trenner;     // the separator button preselected on page 2a
    QString textZeichen;     // the qualifier preselected on page 2a
    bool namen;              // the first line names the columns
    int callSpalte;          // the column chosen as Call
    QList<int> brueche;      // breaks clicked on page 2b
    QList<QStringList> qsos; // what the log reads, column by column
};

// Files whose first lines mislead a count of raw characters: each is offered as the kind it
// is, with the separator and qualifier preset, and the import run with these presets stores
// every value in its column.
TEST_F(TextAssistent, DetectionPresetsTheFilesKindAndEveryValueLandsInItsColumn)
{
    // Pads the first three values to 12, 9 and 9 characters. Counted from 1, the columns then
    // start at 1, 13, 22 and 31, and the last three are the breaks clicked on page 2b.
    const auto fest = [](const QStringList &werte) {
        return werte[0].leftJustified(12) + werte[1].leftJustified(9) + werte[2].leftJustified(9) +
               werte[3];
    };
    const QList<QStringList> festQsos = {{"DL1ABC", "20M", "SSB", "Hans"},
                                         {"G4AB", "80M", "SSTV5", "Eva"},
                                         {"OK1XYZ", "40M", "CW", "Jana"}};
    QByteArray festDatei;
    for (const QStringList &q : festQsos)
        festDatei += fest(q).toLatin1() + "\r\n";
    // The trap of this case: the first two lines hold equally many blanks, 6 + 6 + 6 and 8 + 6 +
    // 4, although they are padding. A plain count would take the blank for a separator. The two
    // checks keep the data that way.
    ASSERT_EQ(fest(festQsos[0]).count(' '), 18);
    ASSERT_EQ(fest(festQsos[1]).count(' '), 18);
    const QList<ErkennungsFall> faelle = {
        {"a quoted separator in the first data line",
         "Call;Band;Remark\r\nDL1AB;20M;\"via bureau; tnx\"\r\n",
         true,
         "eSemikolon",
         "\"",
         true,
         1,
         {},
         {{"DL1AB", "20M", "via bureau; tnx"}}},
        {"a one-line export without a line end",
         "2024-03-02,12:00:00,2024-03-02,12:01:00,DL1ABC,JO62,14.074123,FT8,-10,-12,100,,",
         true,
         "eKomma",
         "[Kein]",
         false,
         5,
         {},
         {{"2024-03-02", "12:00:00", "2024-03-02", "12:01:00", "DL1ABC", "JO62", "14.074123", "FT8",
           "-10", "-12", "100", "", ""}}},
        {"every field quoted",
         "\"CALL\",\"BAND\",\"MODE\"\r\n\"DL1AB\",\"20M\",\"SSB\"\r\n\"K1ABC\",\"40M\",\"CW\"\r\n",
         true,
         "eKomma",
         "\"",
         true,
         1,
         {},
         {{"DL1AB", "20M", "SSB"}, {"K1ABC", "40M", "CW"}}},
        {"fixed width padded with blanks",
         festDatei,
         false,
         "",
         "",
         false,
         1,
         {13, 22, 31},
         festQsos},
    };
    int n = 0;
    for (const ErkennungsFall &f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case gets a project of its own with a numbered name, so that no settings or QSOs of
        // the previous case are found.
        label = neuesProjekt(
            QStringLiteral("Label%1").arg(++n), [](TLLogbuch &) {}, eProjectLabel);
        const QString datei = schreibe(QStringLiteral("log%1.txt").arg(n), f.datei);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
        // Starts with the opposite of the expected value, so a case in which the wizard never came
        // up cannot pass.
        bool getrennt = !f.getrennt;
        QString trenner, textZeichen;
        int spalten = 0;
        ModalAnswer antwort([&](TqvForm &form) {
            auto *w = qobject_cast<TLogEinlesenAssiForm *>(&form);
            if (!w) {
                andere << QString::fromLatin1(form.metaObject()->className());
                return;
            }
            w->btnweiter->click();
            getrennt = w->eGetrennt->isChecked() && !w->eFest->isChecked();
            w->btnweiter->click();
            // The page reached shows which kind was preselected. On 2a the presets are only read
            // and left as they are, so the import runs with what the detection chose; on 2b the
            // breaks have to be clicked.
            if (seite(*w) == QStringLiteral("tab2a")) {
                for (QRadioButton *b : {w->eSemikolon, w->eKomma, w->eTab, w->eLeerzeichen})
                    if (b->isChecked())
                        trenner = b->objectName();
                textZeichen = w->eTextZeichen->currentText();
            } else {
                for (int p : f.brueche)
                    klickeZeichen(w->eDatei2b, p);
            }
            w->btnweiter->click();
            spalten = w->eNummer->count();
            // For files that begin with data the tick stays off, or the first QSO would be taken
            // for the names.
            w->eErste->setChecked(f.namen);
            w->findChild<QComboBox *>(QStringLiteral("eRufzeichen"))->setCurrentIndex(f.callSpalte);
            w->btnBeenden->click();
        });
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        EXPECT_TRUE(andere.isEmpty()) << qPrintable(andere.join(' '));
        // Emptied for the next case, which must not be blamed for the forms of this one.
        andere.clear();
        EXPECT_EQ(getrennt, f.getrennt);
        EXPECT_EQ(trenner, QString::fromLatin1(f.trenner));
        EXPECT_EQ(textZeichen, f.textZeichen);
        // The number of columns on page 3 must equal the fields of a QSO, empty ones at the end
        // included: the one-line export ends in two commas and has 13 columns.
        EXPECT_EQ(spalten, f.qsos[0].size());
        TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        QList<QStringList> gelesen;
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            QStringList felder;
            for (int k = 1; k <= f.qsos[0].size(); ++k)
                felder << q.Logbuch_GetQSOStr(k);
            gelesen << felder;
        }
        // Both sides are sorted because only the content of the QSOs is compared here, not the
        // order in which the log returns them.
        std::sort(gelesen.begin(), gelesen.end());
        QList<QStringList> soll = f.qsos;
        std::sort(soll.begin(), soll.end());
        EXPECT_EQ(gelesen, soll);
    }
}

} // namespace textassistent_test
