// Binding element values: variables into the built controls and back, the element behind a
// control, captions and item lists changed after the build.
#include "rightpane/rechtstest.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rechtsbindung_test {

using qdrechtstest::MitSetups;

class Form : public TqvForm
{
};

// GoogleTest builds a new fixture for each test, so element ids start afresh and nothing carries
// over in the pane. Members are built in the order they are declared and destroyed in reverse: the
// pane holds a pointer to the form and must stay declared after it.
class RechtsBindung : public testing::Test
{
protected:
    // The layout permission is overridden while `an` lives. It is declared before form and pane,
    // so the answer is already true when they are built and still true while they are torn down.
    RechtsBindung() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        pane.Show(false, false);
    }
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};

    // Turns the elements added so far into controls. Tests add their elements first, then call
    // this, and look controls up by tag only afterwards.
    void bauen() { pane.Aufbau(-1, nullptr, false); }
    // A control carries its element's id plus one as its tag, so element 1 is found under tag 2.
    // Callers check the result for null before using it.
    template <class T> T *mitTag(int tag) const { return qdrechtstest::mitTag<T>(pane, tag); }
    // Returns the id of the new element, which is also its index in `pane.arr`. The element keeps
    // the address in `var`, so that variable has to outlive the later transfers between variable
    // and control.
    int32_t element(void *var, enumRechtsCtrlType typ, enumRechtsCtrlFeldTyp feld,
                    const QString &caption, const QString &zusatz = QString())
    {
        return qdrechtstest::element(pane, var, typ, feld, caption, zusatz);
    }
};

TEST_F(RechtsBindung, ThreeStateByteRoundTripsAndOtherValuesLeaveTheBox)
{
    uint8_t wert = 0;
    pane.AddStdCheckbox3(QStringLiteral("Drei"), &wert, {}, false, eRechtsCtrlEinstellungenMitte);
    bauen();
    auto *box = mitTag<QCheckBox>(pane.GetLastID() + 1);
    ASSERT_NE(box, nullptr);
    // The order matters: the loop ends on value 2, so the box shows Unchecked when the
    // out-of-range 7 is tried below. Zero stands for the partial state here, not for unchecked.
    const std::pair<uint8_t, Qt::CheckState> faelle[] = {
        {0, Qt::PartiallyChecked}, {1, Qt::Checked}, {2, Qt::Unchecked}};
    for (const auto &[v, zustand] : faelle) {
        wert = v;
        pane.DatenInForm();
        EXPECT_EQ(box->checkState(), zustand) << int(v);
        // Overwriting the variable makes the read-back meaningful: 99 can turn into v again only
        // if DatenAusForm really wrote it.
        wert = 99;
        pane.DatenAusForm();
        EXPECT_EQ(wert, v);
    }
    wert = 7; // outside the three states: the box keeps what it shows
    pane.DatenInForm();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(RechtsBindung, ComboItemsComeFromZusatzAndTheIndexRoundTrips)
{
    int32_t wahl = 2;
    // For a combo box the last argument is the comma-separated item list; the variable holds the
    // zero-based index, so 2 selects "blau".
    const int32_t id = element(&wahl, eRechtsCtrlInteger, eRechtsCtrlComboauswahl,
                               QStringLiteral("Wahl"), QStringLiteral("rot,gruen,blau"));
    bauen();
    pane.DatenInForm();
    auto *cb = mitTag<QComboBox>(id + 1);
    ASSERT_NE(cb, nullptr);
    ASSERT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->itemText(2), QStringLiteral("blau"));
    EXPECT_EQ(cb->currentIndex(), 2);
    // Selecting an entry by program leaves `wahl` at 2 until DatenAusForm runs.
    cb->setCurrentIndex(0);
    pane.DatenAusForm();
    EXPECT_EQ(wahl, 0);
    // The element behind a control, and none behind a control of no element.
    EXPECT_EQ(pane.GetVarPointer(cb), &wahl);
    EXPECT_EQ(pane.GetArrRec(cb).Caption, QStringLiteral("Wahl"));
    // This combo box was never built by the pane. The lookup then yields a null variable pointer
    // and a record whose own pointer is null too, so callers can test either one.
    QComboBox fremd;
    EXPECT_EQ(pane.GetVarPointer(&fremd), nullptr);
    EXPECT_EQ(pane.GetArrRec(&fremd).varpointer, nullptr);
}

TEST_F(RechtsBindung, HiddenCheckListItemsKeepTheirState)
{
    QString wert;
    pane.AddStdCheckListBox(QString(), &wert, {}, 2, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    // The three flags are checked, enabled and visible, in that order. A starts unchecked, B is
    // checked but hidden, C is checked but disabled.
    pane.AddStdCheckListBoxItem(id, QStringLiteral("A"), false, true, true);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("B"), true, true, false);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("C"), true, false, true);
    // One character per item in the order of adding, hidden ones included: A is 0, B is 1, C is 1.
    wert = QStringLiteral("011");
    bauen();
    pane.DatenInForm();
    auto *liste = mitTag<TqvCheckListBox>(id + 1);
    ASSERT_NE(liste, nullptr);
    // Rows count visible items alone, so row 1 is C although C is the third character of the
    // variable. Code that maps rows to characters has to skip hidden items.
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("A"));
    EXPECT_FALSE(liste->Checked(0));
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("C"));
    EXPECT_TRUE(liste->Checked(1));
    EXPECT_FALSE(liste->item(1)->flags() & Qt::ItemIsEnabled);
    // Row 0 writes character 0 and row 1 writes character 2. B has no row and keeps its 1, which
    // gives "110".
    liste->SetChecked(0, true);
    liste->SetChecked(1, false);
    pane.DatenAusForm();
    EXPECT_EQ(wert, QStringLiteral("110")) << "B keeps its hidden state";

    // All visible: one character per item; a short variable leaves the rest unchecked.
    pane.arr[id].itemvisible = QStringLiteral("111");
    wert = QStringLiteral("1");
    // Filling again picks up the changed visibility: the list grows from two rows to three without
    // another build.
    pane.DatenInForm();
    ASSERT_EQ(liste->count(), 3);
    EXPECT_TRUE(liste->Checked(0));
    EXPECT_FALSE(liste->Checked(1));
    EXPECT_FALSE(liste->Checked(2));
    // Reading back writes the full length again, so the short "1" comes back as "100".
    pane.DatenAusForm();
    EXPECT_EQ(wert, QStringLiteral("100"));
}

// Marks and captions changed by program show at once, and reading the controls back keeps them.
TEST_F(RechtsBindung, CheckListItemsChangedByProgramShowInTheBuiltList)
{
    QString wert;
    pane.AddStdCheckListBox(QString(), &wert, {}, 2, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    pane.AddStdCheckListBoxItem(id, QStringLiteral("A"), true, true, true);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("B"), false, true, true);
    bauen();
    pane.DatenInForm();
    auto *liste = mitTag<TqvCheckListBox>(id + 1);
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 2);

    // Items are addressed by caption, not by row. The marks are checked in the list right away,
    // with no DatenInForm in between; such a call would refill from the variable, which still
    // holds the old marks.
    pane.UpdateStdCheckListBoxItemChecked(id, QStringLiteral("B"), true);
    pane.UpdateStdCheckListBoxItemChecked(id, QStringLiteral("A"), false);
    EXPECT_FALSE(liste->Checked(0));
    EXPECT_TRUE(liste->Checked(1));
    pane.DatenAusForm();
    EXPECT_EQ(wert, QStringLiteral("01"));

    // Renaming must change the text of the row in place: the count stays at two and the mark set
    // above survives.
    pane.UpdateStdCheckListBoxItemCaption(id, QStringLiteral("B"), QStringLiteral("Beta"));
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(liste->Checked(1));
}

TEST_F(RechtsBindung, CheckListGridItemsGrowWithTheirWrappedText)
{
    QString wert;
    // With 1 as the fourth argument the element becomes the grid kind of check list, which the
    // assertion on Feldtyp pins down before the heights are measured.
    pane.AddStdCheckListBox(QString(), &wert, {}, 1, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    ASSERT_EQ(pane.arr[id].Feldtyp, eRechtsCtrlChecklistGrid);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("kurz"), true, true, true);
    QString lang;
    // Thirty words make 149 characters after trimming, far too many for one line at the width of
    // 250 set below.
    for (int i = 0; i < 30; ++i)
        lang += QStringLiteral("Wort ");
    pane.AddStdCheckListBoxItem(id, lang.trimmed(), false, true, true);
    bauen();
    auto *liste = mitTag<TqvCheckListBox>(id + 1);
    ASSERT_NE(liste, nullptr);
    // The width is fixed before the fill so that the text wraps against a known value.
    liste->resize(250, 400);
    pane.DatenInForm();
    ASSERT_EQ(liste->count(), 2);
    EXPECT_TRUE(liste->Checked(0));
    const int kurz = liste->item(0)->sizeHint().height();
    const int zeile = QFontMetrics(liste->font()).height();
    // A one-line item is a scaled margin of 15 plus at least one but less than two line heights.
    // If the margin scales to 15 and a line is 16 high, the short item lies between 31 and 46, and
    // the long one must be more than 32 higher still. Measuring against the list's own font keeps
    // the bounds valid for other fonts.
    EXPECT_GE(kurz, form.Wert2ScreenX(15, false, eFontFaktorUndef) + zeile);
    EXPECT_LT(kurz, form.Wert2ScreenX(15, false, eFontFaktorUndef) + 2 * zeile);
    EXPECT_GT(liste->item(1)->sizeHint().height(), kurz + 2 * zeile);
}

TEST_F(RechtsBindung, LabelCheckListCarriesTheCheckMarksInItsText)
{
    // A trailing "(x)" marks a checked entry and is stripped from the text shown. Entries are
    // accepted with or without quotes.
    QString wert = QStringLiteral("\"Call(x)\",Name,\"QTH(x)\"");
    const int32_t id =
        element(&wert, eRechtsCtrlString, eRechtsCtrlLabelChecklistBox, QStringLiteral("Spalten"));
    bauen();
    pane.DatenInForm();
    auto *liste = mitTag<TqvCheckListBox>(id + 1);
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Call"));
    EXPECT_TRUE(liste->Checked(0));
    EXPECT_FALSE(liste->Checked(1));
    EXPECT_TRUE(liste->Checked(2));
    liste->SetChecked(2, false);
    // Writing back quotes each entry, even "Name", which came in bare. The unchecked third entry
    // loses its "(x)" but stays in the list.
    pane.DatenAusForm();
    EXPECT_EQ(wert, QStringLiteral("\"Call(x)\",\"Name\",\"QTH\""));
}

TEST_F(RechtsBindung, DoubleListTargetRoundTripsItsCommaText)
{
    QString ziel = QStringLiteral("Call,\"Mein QTH\",\"a,b\"");
    // Each group ends with a semicolon and its first part is the heading, so
    // "Station,QTH,Locator,;" gives the heading Station and two entries. The comma before the
    // semicolon adds no empty entry.
    pane.AddLogSpalteneinstellung(QStringLiteral("Rufzeichen,Call,Name,;Station,QTH,Locator,;"),
                                  &ziel, true, {}, {}, {});
    // The list element is the first one added to this pane and therefore has id 1.
    const int32_t id = 1;
    bauen();
    pane.DatenInForm();
    auto *gruppe = mitTag<TCategoryPanelGroup>(id + 1);
    ASSERT_NE(gruppe, nullptr);
    const auto panels = gruppe->Panels();
    EXPECT_EQ(panels[0]->Caption, QStringLiteral("Rufzeichen"));
    EXPECT_EQ(panels[1]->Caption, QStringLiteral("Station"));
    ASSERT_EQ(panels[1]->Liste()->count(), 2);
    EXPECT_EQ(panels[1]->Liste()->item(1)->text(), QStringLiteral("Locator"));
    // The semicolon that closes the last group does not start another one: the third panel exists
    // but stays empty.
    EXPECT_EQ(panels[2]->Liste()->count(), 0);
    // The target list is reached through the pane's own member, not through a tag.
    QListWidget *rechts = pane.DoppelListboxRechts;
    ASSERT_NE(rechts, nullptr);
    ASSERT_EQ(rechts->count(), 3);
    EXPECT_EQ(rechts->item(1)->text(), QStringLiteral("Mein QTH"));
    EXPECT_EQ(rechts->item(2)->text(), QStringLiteral("a,b"));
    // Clearing the variable proves that the text below is rebuilt from the right-hand list.
    // Entries with a space or a comma are quoted again, while "Call" stays bare.
    ziel.clear();
    pane.DatenAusForm();
    EXPECT_EQ(ziel, QStringLiteral("Call,\"Mein QTH\",\"a,b\""));
    // An empty target list must give an empty string, not a pair of quotes.
    rechts->clear();
    pane.DatenAusForm();
    EXPECT_EQ(ziel, QString());
}

TEST_F(RechtsBindung, DoubleListSourceWithoutTerminatorEndsAtItsLastPart)
{
    QString ziel;
    // There is neither a comma nor a semicolon after "Zwei", so the last part has to be taken at
    // the end of the text, or it would be lost.
    pane.AddLogSpalteneinstellung(QStringLiteral("Kopf,Eins,Zwei"), &ziel, true, {}, {}, {});
    bauen();
    pane.DatenInForm();
    auto *gruppe = mitTag<TCategoryPanelGroup>(2);
    ASSERT_NE(gruppe, nullptr);
    const auto panels = gruppe->Panels();
    EXPECT_EQ(panels[0]->Caption, QStringLiteral("Kopf"));
    ASSERT_EQ(panels[0]->Liste()->count(), 2);
    EXPECT_EQ(panels[0]->Liste()->item(1)->text(), QStringLiteral("Zwei"));
    EXPECT_EQ(panels[1]->Liste()->count(), 0);
}

TEST_F(RechtsBindung, EditGridShowsDashForBlankValuesAndReadsThemBackEmpty)
{
    // The 2 is the number of caption and value groups side by side. Six items in two groups give
    // three rows, and each group takes three columns.
    pane.AddStdEditgrid({}, 2, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    const QStringList werte = {QStringLiteral("x"),  QString(), QStringLiteral("y"),
                               QStringLiteral("  "), QString(), QString()};
    for (int i = 0; i < 6; ++i)
        pane.AddStdEditgridItem(id, QStringLiteral("K%1").arg(i), werte[i]);
    bauen();
    pane.DatenInForm();
    auto *g = mitTag<QTableWidget>(id + 1);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->rowCount(), 3);
    // QTableWidget returns null for a cell that was never given an item, so the helper treats such
    // a cell as empty text.
    auto text = [g](int z, int s) { return g->item(z, s) ? g->item(z, s)->text() : QString(); };
    // Captions run down the first group, then the second.
    EXPECT_EQ(text(0, 0), QStringLiteral("K0"));
    EXPECT_EQ(text(2, 0), QStringLiteral("K2"));
    EXPECT_EQ(text(0, 3), QStringLiteral("K3"));
    // Values sit one column right of their captions. Item i is in row i % 3 and its group starts
    // at column 3 * (i / 3), so item 5 has its value at row 2, column 4.
    EXPECT_EQ(text(0, 1), QStringLiteral("x"));
    // Items 1, 3 and 5 all show the dash: two are empty and item 3 holds just two spaces.
    EXPECT_EQ(text(1, 1), QStringLiteral("-"));
    EXPECT_EQ(text(2, 1), QStringLiteral("y"));
    EXPECT_EQ(text(0, 4), QStringLiteral("-"));
    EXPECT_EQ(text(2, 4), QStringLiteral("-"));
    g->item(2, 4)->setText(QStringLiteral("neu"));
    // The dash is a display form and must not reach the data: it is read back as an empty string.
    // Item 3 therefore loses its two spaces as well.
    pane.DatenAusForm();
    // The edit grid has no variable of the caller; its values live in the element's own list,
    // which has to exist before it is dereferenced.
    ASSERT_TRUE(pane.arr[id].varts);
    EXPECT_EQ(*pane.arr[id].varts, (QStringList{QStringLiteral("x"), QString(), QStringLiteral("y"),
                                                QString(), QString(), QStringLiteral("neu")}));
}

TEST_F(RechtsBindung, FontTextRoundTripsAndFollowsLayoutAndNightScheme)
{
    // The parts are name, size, style letters and colour, separated by semicolons. The letters i,
    // b and u switch on italic, bold and underline.
    QString schrift = QStringLiteral("Arial;12;ib;255");
    pane.AddStdSchriftfeld(QStringLiteral("Schrift"), &schrift, true, {},
                           eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    bauen();
    TqvPaintPanel *p = nullptr;
    // The tag alone is not relied on to find the sample panel; its caption property is compared as
    // well.
    for (auto *k : pane.Form_SplitViewRechtsInner->findChildren<TqvPaintPanel *>())
        if (k->property("Tag").toInt() == id + 1 &&
            k->property("Caption").toString() == QLatin1String("Beispieltext"))
            p = k;
    ASSERT_NE(p, nullptr);
    pane.DatenInForm();
    EXPECT_EQ(p->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(p->font().italic());
    EXPECT_TRUE(p->font().bold());
    EXPECT_FALSE(p->font().underline());
    EXPECT_EQ(p->font().pointSize(), form.Wert2ScreenX(12, true, eFontFaktorFont));
    EXPECT_EQ(p->property("Schriftfarbe").toUInt(), 255u);
    schrift.clear();
    pane.DatenAusForm();
    // The size is converted to screen units and back in whole numbers, so it need not return as
    // exactly 12. The expected text goes through the same two conversions.
    const int zurueck =
        form.Screen2WertX(form.Wert2ScreenX(12, true, eFontFaktorFont), true, eFontFaktorFont);
    EXPECT_EQ(schrift, QStringLiteral("Arial;%1;ib;255").arg(zurueck));

    // Empty name: the layout font; size 0 keeps the size; black turns white at night.
    oSetups->Layout.FontName = QStringLiteral("Tahoma");
    oSetups->Layout.FarbschemaIntern = eFarbschemaNachtVX7;
    // Remember the size before the next fill, because a size of 0 has to leave it unchanged.
    const int vorher = p->font().pointSize();
    schrift = QStringLiteral(";0;u;0");
    pane.DatenInForm();
    EXPECT_EQ(p->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(p->font().pointSize(), vorher);
    EXPECT_TRUE(p->font().underline());
    EXPECT_FALSE(p->font().bold());
    EXPECT_EQ(p->property("Schriftfarbe").toUInt(), 0xFFFFFFu);
    // The scheme lives in the setups object, not in the pane, so it is put back by hand.
    oSetups->Layout.FarbschemaIntern = eFarbschemaStd;
}

TEST_F(RechtsBindung, StringKindsNeverHoldMoreThanTheirTarget)
{
    // A short string holds at most 255 characters. The surplus of 300 is cut when the control is
    // filled, and the 400 entered below are cut again on the way back.
    QString kurz = QString(300, QLatin1Char('k'));
    QString ansi = QStringLiteral("Grüße € ł");
    QString lang;
    const int32_t idKurz =
        element(&kurz, eRechtsCtrlShortString, eRechtsCtrlEdit, QStringLiteral("Kurz"));
    const int32_t idAnsi =
        element(&ansi, eRechtsCtrlAnsistring, eRechtsCtrlEdit, QStringLiteral("Ansi"));
    const int32_t idLang = element(&lang, eRechtsCtrlString, eRechtsCtrlMemo, QString());
    bauen();
    pane.DatenInForm();
    auto *edKurz = mitTag<QLineEdit>(idKurz + 1);
    auto *edAnsi = mitTag<QLineEdit>(idAnsi + 1);
    auto *memo = mitTag<QPlainTextEdit>(idLang + 1);
    ASSERT_TRUE(edKurz && edAnsi && memo);
    EXPECT_EQ(edKurz->text().size(), 255);
    edKurz->setText(QString(400, QLatin1Char('n')));
    memo->setPlainText(QString(400, QLatin1Char('m')));
    // Nothing was typed into the ANSI field, yet its variable changes: the umlaut, ß and €
    // survive, while ł has no place in the code page and becomes a question mark.
    pane.DatenAusForm();
    EXPECT_EQ(kurz, QString(255, QLatin1Char('n')));
    EXPECT_EQ(lang.size(), 400) << "a String has no such limit";
    EXPECT_EQ(ansi, QStringLiteral("Grüße € ?")) << "only what the ANSI code page holds";
}

TEST_F(RechtsBindung, MemoReadsAndWritesItsFile)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("notiz.txt"));
    {
        // The inner block closes the file, so its bytes are on disk before the pane reads it.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Zeile 1\r\nZ\xE4hler\r\n"); // Windows-1252, as the program's files are
    }
    QString text = QStringLiteral("alt");
    pane.AddStdMemo(&text, datei, {}, 3, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    bauen();
    // The file wins over the variable: "alt" is replaced. Line ends become a single newline and
    // the one at the end of the file is dropped.
    pane.DatenInForm();
    EXPECT_EQ(text, QStringLiteral("Zeile 1\nZähler"));
    auto *memo = mitTag<QPlainTextEdit>(id + 1);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), text);
    // The letter ł does not exist in Windows-1252, so this text cannot be stored the way the file
    // was before; saving and loading have to agree on a form that keeps it.
    memo->setPlainText(QStringLiteral("neu\nÄ ł"));
    pane.DatenAusForm();
    EXPECT_EQ(text, QStringLiteral("neu\nÄ ł"));
    // With the variable emptied, the text can come back only from the file.
    text.clear();
    pane.DatenInForm();
    EXPECT_EQ(text, QStringLiteral("neu\nÄ ł")) << "nothing lost through the file";
}

TEST_F(RechtsBindung, OneVariableFillsOnlyItsElement)
{
    bool a = false, b = false;
    pane.AddStdCheckbox(QStringLiteral("A"), &a, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    const int32_t idA = pane.GetLastID();
    pane.AddStdCheckbox(QStringLiteral("B"), &b, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    const int32_t idB = pane.GetLastID();
    bauen();
    // Both variables change after the build, but the boxes do not follow until a transfer runs.
    a = b = true;
    int nichts = 0;
    // An address that matches no element must fill nothing. Treating it like the call without an
    // argument would fill the whole pane and check box A.
    pane.DatenInForm(&nichts); // bound to no element
    auto *boxA = mitTag<QCheckBox>(idA + 1);
    auto *boxB = mitTag<QCheckBox>(idB + 1);
    ASSERT_TRUE(boxA && boxB);
    EXPECT_FALSE(boxA->isChecked());
    // Only B is refreshed. A stays unchecked although its variable is true, which shows that the
    // transfer is limited to the element of the given address.
    pane.UpdateElement(&b);
    EXPECT_FALSE(boxA->isChecked());
    EXPECT_TRUE(boxB->isChecked());
    EXPECT_EQ(pane.GetVarPointer(boxB), &b);
    EXPECT_EQ(pane.GetArrRec(boxB).Caption, QStringLiteral("B"));
    // A widget the pane did not build yields an empty record, with no field type and no caption.
    QWidget fremd;
    EXPECT_EQ(pane.GetVarPointer(&fremd), nullptr);
    EXPECT_EQ(pane.GetArrRec(&fremd).Feldtyp, eRechtsCtrlFeldtypNone);
    EXPECT_TRUE(pane.GetArrRec(&fremd).Caption.isEmpty());
}

TEST_F(RechtsBindung, RadioGroupItemsStopAtDoubleHashAndChangeKeepsSelection)
{
    int32_t wahl = 1;
    // The item list ends at the double hash, so "eins,zwei##2" gives two buttons and the "##2" is
    // not shown.
    pane.AddStdRadiogroup(QStringLiteral("Art"), &wahl, {}, QStringLiteral("eins,zwei##2"), 2,
                          eRechtsCtrlStd, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    bauen();
    pane.DatenInForm();
    auto *g = mitTag<TRadioGroup>(id + 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Count(), 2);
    EXPECT_EQ(g->ItemIndex(), 1);
    // The element is found by the address of its variable. Index 1 is still valid among three new
    // items, so the selection stays, and the new list is also stored in the element's Zusatz.
    pane.ChangeEintraege(&wahl, QStringLiteral("a,b,c"), false);
    EXPECT_EQ(g->Count(), 3);
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(pane.arr[id].Zusatz, QStringLiteral("a,b,c"));
    // With one item left, index 1 no longer exists. The group then selects nothing instead of
    // falling back to the first item.
    pane.ChangeEintraege(&wahl, QStringLiteral("x"), false);
    EXPECT_EQ(g->ItemIndex(), -1) << "out of range: nothing selected";
    g->SetItemIndex(0);
    pane.DatenAusForm();
    EXPECT_EQ(wahl, 0);
}

TEST_F(RechtsBindung, ChangeCaptionOfControlsAndOfElementsWithoutControl)
{
    bool x = false;
    pane.AddStdCheckbox(QStringLiteral("Alt"), &x, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    const int32_t idBox = pane.GetLastID();
    // With no field type and no variable this element has a record but gets no control, so a
    // caption change has nothing to update on screen.
    pane.Add(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlString, 0, eRechtsCtrlFeldtypNone,
             QStringLiteral("ohne"), eRechtsCtrlStd, eRechtsCtrlLayoutStd, true, true, {}, {}, {},
             QString());
    const int32_t idOhne = pane.GetLastID();
    bauen();
    pane.ChangeCaption(idBox, QStringLiteral("Neu"));
    EXPECT_EQ(pane.arr[idBox].Caption, QStringLiteral("Neu"));
    auto *box = mitTag<QCheckBox>(idBox + 1);
    ASSERT_NE(box, nullptr);
    auto *gp = qobject_cast<TGridCheckPanel *>(box->parentWidget());
    ASSERT_NE(gp, nullptr);
    // The caption may sit in the cell beside the box or on the box itself. An empty cell (0, 1)
    // means the box carries its own text.
    QWidget *text = gp->Zelle(0, 1) ? gp->Zelle(0, 1) : box;
    const QString gezeigt = qobject_cast<QLabel *>(text)
                                ? qobject_cast<QLabel *>(text)->text()
                                : qobject_cast<QAbstractButton *>(text)->text();
    EXPECT_EQ(gezeigt, QStringLiteral("Neu"));

    pane.ChangeCaption(idOhne, QStringLiteral("nur im Satz"));
    EXPECT_EQ(pane.arr[idOhne].Caption, QStringLiteral("nur im Satz"));
    // Index 0 is not open to caption changes: the call is ignored and the record keeps what it
    // had.
    const QString alt = pane.arr[0].Caption;
    pane.ChangeCaption(0, QStringLiteral("nie"));
    EXPECT_EQ(pane.arr[0].Caption, alt);
    pane.ChangeZusatzinArr(idOhne, QStringLiteral("z"));
    EXPECT_EQ(pane.arr[idOhne].Zusatz, QStringLiteral("z"));
}

TEST_F(RechtsBindung, ChangeCaptionOfChapterButtonsKeepsTheStatusPartAndSplitsMarkup)
{
    bool v = false;
    pane.AddStdKapitel(QStringLiteral("Ansicht|Fenster"), true, QString(), eRechtsCtrlFeldtypNone,
                       &v, {}, eRechtsCtrlEinstellungenMitte, true);
    // AddStdKapitel appends the chapter and then its button, so the last index is the button's.
    const auto eins = int32_t(pane.arr.size() - 1); // the button follows its chapter
    pane.AddStdKapitel(QStringLiteral("x <b>y</b> z"), true, QString(), eRechtsCtrlFeldtypNone, &v,
                       {}, eRechtsCtrlEinstellungenMitte, true);
    const auto zwei = int32_t(pane.arr.size() - 1);
    bauen();
    // Only the part before the bar is replaced. The new caption has no bar of its own, and
    // "Fenster" is carried over from the old one.
    pane.ChangeCaption(eins, QStringLiteral("Anzeige"));
    EXPECT_EQ(pane.arr[eins].Caption, QStringLiteral("Anzeige|Fenster"));

    auto *btn = mitTag<TKapitelBtnPanel>(zwei + 1);
    ASSERT_NE(btn, nullptr);
    const auto labels = btn->findChildren<TVarLabel *>();
    ASSERT_EQ(labels.size(), 3);
    // Reads the labels afresh at each call, so the same three widgets can be compared after each
    // change.
    auto texte = [&labels] {
        QStringList r;
        for (auto *l : labels)
            r << l->text();
        return r;
    };
    // The button has three labels that are reused, not rebuilt. The text is cut at the bold tags
    // and the spaces around the parts are dropped.
    pane.ChangeCaption(zwei, QStringLiteral("Text <b>Fett</b> Rest"));
    EXPECT_EQ(texte(), (QStringList{"Text", "Fett", "Rest"}));
    // Without text before the bold part, the pieces move up to the first label, and a label left
    // over is emptied so that old text does not remain.
    pane.ChangeCaption(zwei, QStringLiteral("<b>Fett</b> Rest"));
    EXPECT_EQ(texte(), (QStringList{"Fett", "Rest", ""}));
    pane.ChangeCaption(zwei, QStringLiteral("schlicht"));
    EXPECT_EQ(texte(), (QStringList{"schlicht", "", ""}));
}

} // namespace rechtsbindung_test
