// The pane's element list, its colours and hover feedback, and its shell in the size levels.
#include "rightpane/rechtstest.h"
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsForm.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace rechtsctrl_test {

// A settings object for the test's duration.
using qdrechtstest::MitSetups;

// A form that counts how often its pane's values were stored.
class Form : public TqvForm
{
public:
    // The level 2 window test reads this counter to tell a dialog ended with mrOk from a cancelled
    // one.
    int gespeichert = 0;
    int gefuellt = 0;
    // May stay empty, in which case a fill request only counts. The refresh test puts a lambda
    // here that adds elements to the pane.
    std::function<void()> fuellen;
    void DoFormSpeichereRechtsCtrl(bool) override { ++gespeichert; }
    // The pane asks for its elements through this override. The count rises before the callback is
    // looked at, so gefuellt gives the number of fill passes even when nothing is added.
    void DoFormInitRechtsCtrl() override
    {
        ++gefuellt;
        if (fuellen)
            fuellen();
    }
};

// Expected values for one element. The texts are UTF-8 literals and go through QString::fromUtf8
// before the comparison, which matters for captions such as "zurück zu". The position in the table
// stands for the element's index.
struct Zeile
{
    enumRechtsCtrlFeldTyp feld;
    enumRechtsCtrlFeldAttribut rolle;
    const char *caption;
    const char *kurz;
    const char *zusatz;
    int ebene;
};

// Compares the whole list with the table. Index 0 of the list holds a placeholder without type or
// caption, so table row i is matched with element i + 1, and a table of n rows needs a list of n +
// 1.
void pruefe(const QVector<TRechtsCtrlRec> &arr, const std::vector<Zeile> &soll)
{
    // A size mismatch returns here before any element is indexed. ASSERT leaves only this
    // function, so the calling test still carries on with its own checks.
    ASSERT_EQ(arr.size(), qsizetype(soll.size()) + 1);
    EXPECT_EQ(arr[0].Feldtyp, eRechtsCtrlFeldtypNone);
    EXPECT_TRUE(arr[0].Caption.isEmpty());
    for (size_t i = 0; i < soll.size(); ++i) {
        const TRechtsCtrlRec &r = arr[qsizetype(i) + 1];
        // Numbered from 1, so the number in a failure message is also the index in the list.
        SCOPED_TRACE(testing::Message() << "element " << i + 1);
        EXPECT_EQ(r.Feldtyp, soll[i].feld);
        EXPECT_EQ(r.Feldattribut, soll[i].rolle);
        EXPECT_EQ(r.Caption, QString::fromUtf8(soll[i].caption));
        EXPECT_EQ(r.CaptionKurz, QString::fromUtf8(soll[i].kurz));
        EXPECT_EQ(r.Zusatz, QString::fromUtf8(soll[i].zusatz));
        EXPECT_EQ(r.Ebene, soll[i].ebene);
    }
}

// Fixture for tests that only record elements and build no controls, so they need no layout
// switch. The form is declared before the pane because the pane is handed its address, and members
// are destroyed in reverse order.
class RechtsCtrlListe : public testing::Test
{
protected:
    Form form;
    TRechtsCtrlInterface pane{&form};
};

TEST_F(RechtsCtrlListe, FirstLabelGetsPlaceholderAndId1)
{
    pane.AddStdLabel(QStringLiteral("Text"), eRechtsCtrlEinstellungenOben);
    pruefe(pane.arr, {{eRechtsCtrlLabel, eRechtsCtrlStd, "Text", "", "", 0}});
    EXPECT_EQ(pane.arr[1].vartype, eRechtsCtrlString);
    EXPECT_TRUE(pane.arr[1].enabled && pane.arr[1].visible);
    EXPECT_EQ(pane.GetLastID(), 1);
}

// Covers two nested groups followed by a linked group. A group marker already carries the raised
// level and the end marker still carries the level it closes, so "Raster" has its button on level
// 1 but its marker, content and end on level 2.
TEST_F(RechtsCtrlListe, NestedGroupsGiveLevelsBackLinksAndIds)
{
    bool zusatz = false;
    int zurueck = 0;
    pane.AddStdHeader(QStringLiteral("Etiketten-Einstellungen"), QStringLiteral("Etiketten"));
    pane.AddStdGruppe(QStringLiteral("Maskeneditor"), QString(), false,
                      [&](QObject *) { ++zurueck; }, QStringLiteral("Hinweis"), eRechtsCtrlSwitch,
                      &zusatz, {});
    // The call added two elements, the button at 1 and the group marker at 2, and the ID is that
    // of the button. The same holds below: 3 for "Raster" and 12 for the link "Mehr", each
    // followed by its marker.
    EXPECT_EQ(pane.GetLastID(), 1);
    pane.AddStdGruppe(QStringLiteral("Raster"), QStringLiteral("Ras"), true, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});
    EXPECT_EQ(pane.GetLastID(), 3);
    pane.AddStdLabel(QStringLiteral("innen"), eRechtsCtrlEinstellungenMitte);
    pane.AddStdEndGruppe();
    pane.AddStdEndGruppe();
    pane.AddStdGruppeLink(QStringLiteral("Mehr"), QString(), true, {});
    EXPECT_EQ(pane.GetLastID(), 12);
    pane.AddStdEndGruppe();
    // The button's Zusatz packs one flag character, a number padded to two places and the hint: "-
    // 9Hinweis" comes from false, eRechtsCtrlSwitch and "Hinweis", "1 0" from true, no field type
    // and no hint. A back link names the enclosing group, and on level 1 the header's short
    // caption "Etiketten".
    pruefe(
        pane.arr,
        {
            {eRechtsCtrlPanel, eRechtsCtrlGruppeBtn, "Maskeneditor", "", "- 9Hinweis", 0},
            {eRechtsCtrlPanel, eRechtsCtrlGruppe, "Maskeneditor", "Maskeneditor", "zu", 1},
            {eRechtsCtrlPanel, eRechtsCtrlGruppeBtn, "Raster", "", "1 0", 1},
            {eRechtsCtrlPanel, eRechtsCtrlGruppe, "Raster", "Ras", "zu", 2},
            {eRechtsCtrlLabel, eRechtsCtrlStd, "innen", "", "", 2},
            {eRechtsCtrlPanel, eRechtsCtrlAbsatz, "", "", "", 2},
            {eRechtsCtrlLabel, eRechtsCtrlInternLink, "zurück zu Maskeneditor", "", "Abstand", 2},
            {eRechtsCtrlPanel, eRechtsCtrlEndGruppe, "", "", "", 2},
            {eRechtsCtrlPanel, eRechtsCtrlAbsatz, "", "", "", 1},
            {eRechtsCtrlLabel, eRechtsCtrlInternLink, "zurück zu Etiketten", "", "Abstand", 1},
            {eRechtsCtrlPanel, eRechtsCtrlEndGruppe, "", "", "", 1},
            {eRechtsCtrlLabel, eRechtsCtrlGruppeLink, "Mehr", "", "", 0},
            {eRechtsCtrlPanel, eRechtsCtrlGruppe, "Mehr", "Mehr", "auf", 1},
            {eRechtsCtrlPanel, eRechtsCtrlAbsatz, "", "", "", 1},
            {eRechtsCtrlLabel, eRechtsCtrlInternLink, "zurück zu Etiketten", "", "Abstand", 1},
            {eRechtsCtrlPanel, eRechtsCtrlEndGruppe, "", "", "", 1},
        });
    for (const TRechtsCtrlRec &r : pane.arr) {
        // Skips the placeholder, the one entry with this role, since it belongs to no area.
        if (r.Feldattribut != eRechtsCtrlFeldAttributNone) {
            EXPECT_EQ(r.wo, eRechtsCtrlEinstellungenMitte);
        }
    }
    EXPECT_EQ(pane.arr[1].varpointer, &zusatz);
    EXPECT_EQ(pane.arr[1].vartype, eRechtsCtrlBoolean);
    // The handler given to AddStdGruppe sits on the group marker at 2, not on the button at 1.
    ASSERT_TRUE(pane.arr[2].OnExit);
    pane.arr[2].OnExit(nullptr);
    EXPECT_EQ(zurueck, 1);
    // The back links call the navigation's handler once it exists.
    int navigiert = 0;
    // The links were recorded before this handler was set, so a link has to look it up at the
    // moment of the click. Copying it while adding would have stored an empty function.
    pane.GruppenSchalterZurueckOnClick = [&](QObject *) { ++navigiert; };
    pane.arr[7].OnClick(nullptr);
    EXPECT_EQ(navigiert, 1);
    // The level counters are indexed by area plus one. Three groups were opened and three closed,
    // so the count is back at 0.
    EXPECT_EQ(pane.aktEbene[size_t(eRechtsCtrlEinstellungenMitte) + 1], 0);
}

TEST_F(RechtsCtrlListe, GroupMarkerWithoutCommaKeepsZusatzWhole)
{
    // Adds the marker through the general Add instead of AddStdGruppe. The text "zu" has no comma,
    // so nothing is split off into CaptionKurz, yet the marker still raises the level of its area.
    pane.Add(eRechtsCtrlEinstellungenOben, nullptr, eRechtsCtrlString, 0, eRechtsCtrlPanel,
             QStringLiteral("G"), eRechtsCtrlGruppe, eRechtsCtrlLayoutStd, true, true, {}, {}, {},
             QStringLiteral("zu"));
    EXPECT_EQ(pane.arr[1].Zusatz, QStringLiteral("zu"));
    EXPECT_TRUE(pane.arr[1].CaptionKurz.isEmpty());
    EXPECT_EQ(pane.arr[1].Ebene, 1);
    // Levels are counted per area.
    pane.AddStdLabel(QStringLiteral("x"), eRechtsCtrlEinstellungenMitte);
    EXPECT_EQ(pane.arr[2].Ebene, 0);
}

// Closing more groups than were opened is tolerated: the counter simply drops to -1 and the next
// element shows it. Code that uses Ebene as an index or an indent must be ready for negative
// values.
TEST_F(RechtsCtrlListe, EndGroupWithoutOpenGroupGoesBelowZero)
{
    pane.AddStdHeader(QStringLiteral("Kopf"), QString());
    pane.AddStdEndGruppe();
    // The header adds no element of its own. The four entries are the placeholder, the paragraph,
    // the back link and the end marker.
    ASSERT_EQ(pane.arr.size(), 4);
    // The header was given no short caption, so the link falls back to the full one.
    EXPECT_EQ(pane.arr[2].Caption, QStringLiteral("zurück zu Kopf"));
    pane.AddStdLabel(QStringLiteral("danach"), eRechtsCtrlEinstellungenMitte);
    EXPECT_EQ(pane.arr.last().Ebene, -1);
}

TEST_F(RechtsCtrlListe, ChapterRecordsElementAndButton)
{
    bool var = false;
    pane.AddStdKapitelEx(QStringLiteral("Druck"), QString(), QStringLiteral("Seite"), true,
                         QStringLiteral("Tipp"), eRechtsCtrlFarbfeld, &var, {},
                         eRechtsCtrlEinstellungenMitte, false);
    // The heading takes the first caption and the button takes "Seite". The button's Zusatz has
    // the same layout as for groups: a flag character, the number 21 for eRechtsCtrlFarbfeld in
    // two places, then the hint.
    pruefe(pane.arr, {
                         {eRechtsCtrlPanel, eRechtsCtrlAbsatz, "", "", "", 0},
                         {eRechtsCtrlLabel, eRechtsCtrlUeberschrift, "Druck", "", "1", 0},
                         {eRechtsCtrlPanel, eRechtsCtrlKapitel, "Druck", "", "zu", 0},
                         {eRechtsCtrlPanel, eRechtsCtrlKapitelBtn, "Seite", "", "E21Tipp", 0},
                     });
    // Here the ID is that of the chapter panel at 3, although the button at 4 was added after it.
    // Groups differ in this: there the ID is the button's.
    EXPECT_EQ(pane.GetLastID(), 3);
    // This variant adds no paragraph or heading, just the panel at 5 and the button at 6. The last
    // argument, true, makes the panel start as "auf", where false gave "zu" above.
    pane.AddStdKapitel(QStringLiteral("Offen"), false, QString(), eRechtsCtrlFeldtypNone, nullptr,
                       {}, eRechtsCtrlHilfeOben, true);
    EXPECT_EQ(pane.arr[5].Zusatz, QStringLiteral("auf"));
    EXPECT_EQ(pane.arr[6].Zusatz, QStringLiteral("- 0"));
    EXPECT_EQ(pane.arr[6].wo, eRechtsCtrlHilfeOben);
    // The argument is the index of the chapter's button, while the open or closed state is kept in
    // the panel element before it.
    pane.KapitelEinAus(6); // nothing built: no chapter button to switch
    EXPECT_EQ(pane.arr[5].Zusatz, QStringLiteral("auf"));
}

// Each call adds exactly one element, so the indexes 1 to 7 follow the order of the calls. The
// kind of element decides which event slot takes the handler: OnChange for the edit, OnExit for
// the list box, OnClick for the check list.
TEST_F(RechtsCtrlListe, MembersRecordHandlersInTheirSlots)
{
    QString s;
    int n = 0;
    const TNotifyEvent h = [&](QObject *) { ++n; };
    pane.AddStdEdit(QStringLiteral("Name"), &s, h, false, true, eRechtsCtrlEinstellungenOben);
    pane.AddStdListboxHochrunter(QStringLiteral("L"), &s, h);
    pane.AddStdChecklistboxHochrunter(QStringLiteral("C"), &s, h);
    // The rectangle and the margins are flattened into one semicolon list in Zusatz, in the order
    // x, y, width, height, left, top, right, bottom. The 7 goes to NurGruppe_ID.
    pane.AddStdImage(nullptr, QRect(1, 2, 3, 4), QMargins(5, 6, 7, 8), eRechtsCtrlEinstellungenOben,
                     7, h, 0);
    pane.AddStdSchriftfeld(QStringLiteral("F"), &s, false, h, eRechtsCtrlEinstellungenOben);
    // The comma list and the number 2 share Zusatz, joined by "##", so code reading it must split
    // there first.
    pane.AddStdRadiogroup(QStringLiteral("R"), nullptr, h, QStringLiteral("a,b"), 2,
                          eRechtsCtrlBedeutend, eRechtsCtrlEinstellungenOben);
    pane.AddStdMemo(&s, QStringLiteral("notiz.txt"), h, 0, eRechtsCtrlEinstellungenOben);
    const auto &a = pane.arr;
    EXPECT_EQ(a[1].Feldtyp, eRechtsCtrlLabelEdit);
    EXPECT_EQ(a[1].Zusatz, QStringLiteral("b"));
    EXPECT_TRUE(a[1].OnChange && !a[1].OnExit && !a[1].OnClick);
    EXPECT_TRUE(a[2].OnExit && !a[2].OnChange && !a[2].OnClick);
    EXPECT_EQ(a[2].wo, eRechtsCtrlEinstellungenMitte);
    EXPECT_EQ(a[2].Zusatz, QStringLiteral("HR"));
    EXPECT_TRUE(a[3].OnClick && !a[3].OnExit && !a[3].OnChange);
    EXPECT_EQ(a[4].Zusatz, QStringLiteral("1;2;3;4;5;6;7;8"));
    EXPECT_EQ(a[4].NurGruppe_ID, 7);
    EXPECT_TRUE(a[4].OnChange);
    EXPECT_EQ(a[5].Zusatz, QStringLiteral("MitPlusMinus"));
    EXPECT_EQ(a[6].Zusatz, QStringLiteral("a,b##2"));
    EXPECT_EQ(a[6].Feldattribut, eRechtsCtrlBedeutend);
    EXPECT_TRUE(a[7].Zusatz.isEmpty());
    EXPECT_EQ(a[7].Caption, QStringLiteral("notiz.txt"));
}

// The colour scheme is read from the global settings while the paragraph is being added. An
// element recorded before a scheme change therefore keeps its emphasis, as arr[1] shows, until the
// list is filled again.
TEST_F(RechtsCtrlListe, ParagraphIsNotEmphasisedInNightSchemes)
{
    MitSetups setups;
    pane.AddStdAbsatz(true, eRechtsCtrlEinstellungenOben);
    oSetups->Layout.FarbschemaIntern = eFarbschemaNachtVX7;
    pane.AddStdAbsatz(true, eRechtsCtrlEinstellungenOben);
    EXPECT_EQ(pane.arr[1].Zusatz, QStringLiteral("1"));
    EXPECT_TRUE(pane.arr[2].Zusatz.isEmpty());
    pane.AddStdAbsatzEx(QStringLiteral("U"), QStringLiteral("A"), eRechtsCtrlInfosOben);
    // Placeholder, the two paragraphs above and four elements from this one call make 7, which is
    // why the loop runs from 3 to 6.
    ASSERT_EQ(pane.arr.size(), 7);
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(pane.arr[i].wo, eRechtsCtrlEinstellungenMitte);
}

// The captions are one quoted comma list in the element, while the check marks are a string of 0
// and 1 in the caller's variable. Item n belongs to character n of each string, so captions,
// marks, itemenabled and itemvisible must stay equally long.
TEST_F(RechtsCtrlListe, CheckListItemsKeepOneMarkPerItem)
{
    QString marken;
    pane.AddStdCheckListBox(QString(), &marken, {}, 1, eRechtsCtrlEinstellungenMitte);
    // The count 1 selects the grid kind, and the count 2 further down selects the box.
    EXPECT_EQ(pane.arr[1].Feldtyp, eRechtsCtrlChecklistGrid);
    const int id = pane.GetLastID();
    pane.AddStdCheckListBoxItem(id, QStringLiteral("A"), true, true, true);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("B"), false, false, true);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("C"), true, true, false);
    EXPECT_EQ(pane.arr[id].Caption, QStringLiteral("\"A\",\"B\",\"C\""));
    EXPECT_EQ(marken, QStringLiteral("101"));
    EXPECT_EQ(pane.arr[id].itemenabled, QStringLiteral("101"));
    // The last flag of each item goes here: true, true, false for A, B and C gives "110".
    EXPECT_EQ(pane.arr[id].itemvisible, QStringLiteral("110"));

    // Setting B and clearing C changes one character each: "101" becomes "111" and then "110".
    pane.UpdateStdCheckListBoxItemChecked(id, QStringLiteral("B"), true);
    pane.UpdateStdCheckListBoxItemChecked(id, QStringLiteral("C"), false);
    EXPECT_EQ(marken, QStringLiteral("110"));
    // An unknown caption and an index past the end of the list are both ignored. The ID is 1 and
    // the list has two entries, so id + 1 is already outside.
    pane.UpdateStdCheckListBoxItemChecked(id, QStringLiteral("X"), false);
    pane.UpdateStdCheckListBoxItemChecked(id + 1, QStringLiteral("A"), false);
    EXPECT_EQ(marken, QStringLiteral("110"));
    EXPECT_TRUE(pane.GetStdCheckListBoxItem(id, QStringLiteral("B")));
    EXPECT_FALSE(pane.GetStdCheckListBoxItem(id, QStringLiteral("C")));
    // Starts as true because the lookup leaves the variable alone when it finds no item, so a
    // silent reset to false would show up here.
    bool wert = true;
    pane.GetStdCheckListBoxItemChecked(id, QStringLiteral("nicht da"), wert);
    EXPECT_TRUE(wert);
    // Renaming changes just the caption. The mark belongs to the position, so the item is still
    // checked under its new name.
    pane.UpdateStdCheckListBoxItemCaption(id, QStringLiteral("B"), QStringLiteral("Beta"));
    EXPECT_EQ(pane.arr[id].Caption, QStringLiteral("\"A\",\"Beta\",\"C\""));
    EXPECT_TRUE(pane.GetStdCheckListBoxItem(id, QStringLiteral("Beta")));

    QString zwei;
    pane.AddStdCheckListBox(QString(), &zwei, {}, 2, eRechtsCtrlEinstellungenMitte);
    EXPECT_EQ(pane.arr.last().Feldtyp, eRechtsCtrlChecklistBox);
    // Items of another kind are refused.
    pane.AddStdLabel(QStringLiteral("L"), eRechtsCtrlEinstellungenMitte);
    pane.AddStdCheckListBoxItem(pane.GetLastID(), QStringLiteral("A"), true, true, true);
    EXPECT_EQ(pane.arr.last().Caption, QStringLiteral("L"));
}

TEST_F(RechtsCtrlListe, EditGridRowsAndDeepSnapshot)
{
    pane.AddStdEditgrid({}, 2, eRechtsCtrlEinstellungenMitte);
    const int id = pane.GetLastID();
    pane.AddStdEditgridItem(id, QStringLiteral("Rufzeichen"), QStringLiteral("DL1ABC"));
    // A comma inside a row name must not split it in two, so the lookup below needs the name as a
    // whole.
    pane.AddStdEditgridItem(id, QStringLiteral("Name, Vorname"), QStringLiteral("Max"));
    QString wert = QStringLiteral("alt");
    pane.GetStdEditgridItem(id, QStringLiteral("Name, Vorname"), wert);
    EXPECT_EQ(wert, QStringLiteral("Max"));
    // No such row exists, so the variable keeps the value from the lookup before it.
    pane.GetStdEditgridItem(id, QStringLiteral("Ort"), wert);
    EXPECT_EQ(wert, QStringLiteral("Max"));

    // varts is a pointer to the row values. The snapshot needs its own copy of them: with a shared
    // one, the edit below would change both sides and ElementlisteGeaendert could not see it.
    pane.KopiereElementliste();
    (*pane.arr[id].varts)[0] = QStringLiteral("geändert");
    EXPECT_EQ(pane.altarr[id].varts->at(0), QStringLiteral("DL1ABC"));
}

// Pins down which fields count as a change. Handlers, info text, short caption, level, active
// image and item flags can differ without being reported, so an update to one of these alone does
// not count as a changed list.
TEST_F(RechtsCtrlListe, ChangeDetectionIgnoresHandlersAndInfo)
{
    QString s;
    pane.AddStdEdit(QStringLiteral("E"), &s, {}, true, false, eRechtsCtrlEinstellungenMitte);
    pane.AddStdLabel(QStringLiteral("L"), eRechtsCtrlEinstellungenMitte);
    pane.KopiereElementliste();
    EXPECT_FALSE(pane.ElementlisteGeaendert());
    struct Fall
    {
        const char *name;
        std::function<void(TRechtsCtrlRec &)> aendere;
        bool geaendert;
    };
    // Each case alters a single field of the edit element, and the last column says whether the
    // comparison must notice it.
    const std::vector<Fall> faelle = {
        {"handler", [](TRechtsCtrlRec &r) { r.OnClick = [](QObject *) {}; }, false},
        {"info", [](TRechtsCtrlRec &r) { r.Infotext = QStringLiteral("i"); }, false},
        {"kurz", [](TRechtsCtrlRec &r) { r.CaptionKurz = QStringLiteral("k"); }, false},
        {"ebene", [](TRechtsCtrlRec &r) { r.Ebene = 5; }, false},
        {"aktivbild", [](TRechtsCtrlRec &r) { r.Imagename_aktiv = QStringLiteral("a"); }, false},
        {"items", [](TRechtsCtrlRec &r) { r.itemenabled = QStringLiteral("1"); }, false},
        {"caption", [](TRechtsCtrlRec &r) { r.Caption = QStringLiteral("X"); }, true},
        {"zusatz", [](TRechtsCtrlRec &r) { r.Zusatz = QStringLiteral("b"); }, true},
        {"visible", [](TRechtsCtrlRec &r) { r.visible = false; }, true},
        {"inaktivbild", [](TRechtsCtrlRec &r) { r.Imagename_inaktiv = QStringLiteral("i"); }, true},
        {"variable", [](TRechtsCtrlRec &r) { r.varpointer = nullptr; }, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const TRechtsCtrlRec vorher = pane.arr[1];
        f.aendere(pane.arr[1]);
        EXPECT_EQ(pane.ElementlisteGeaendert(), f.geaendert);
        // Puts the element back so the next case again differs from the snapshot in one field
        // only.
        pane.arr[1] = vorher;
    }
    // The snapshot now has one element fewer, which counts as a change in itself.
    pane.AddStdLabel(QStringLiteral("neu"), eRechtsCtrlEinstellungenMitte);
    EXPECT_TRUE(pane.ElementlisteGeaendert());
}

// The group is left open on purpose, so its level counter stands at 1 and the loop below proves
// that Clear resets it.
TEST_F(RechtsCtrlListe, ClearLeavesPlaceholderAndSnapshot)
{
    pane.AddStdGruppe(QStringLiteral("G"), QString(), false, {}, QString(), eRechtsCtrlFeldtypNone,
                      nullptr, {});
    pane.KopiereElementliste();
    QWidget w;
    pane.MerkeGruppenPanel(&w, 2, 2);
    pane.Clear();
    ASSERT_EQ(pane.arr.size(), 1);
    EXPECT_EQ(pane.arr[0].Feldtyp, eRechtsCtrlFeldtypNone);
    for (int32_t e : pane.aktEbene)
        EXPECT_EQ(e, 0);
    // Placeholder, button and marker survive in the snapshot, because a later comparison still
    // needs the old list. Only LeereElementliste(true) below drops it too.
    EXPECT_EQ(pane.altarr.size(), 3);
    // The widget still exists here, so a null result means that Clear emptied the registry.
    EXPECT_EQ(pane.FindeGruppenPanel(2, 2), nullptr);
    pane.LeereElementliste(true);
    EXPECT_TRUE(pane.altarr.isEmpty());
    EXPECT_EQ(pane.GetLastID(), 0);
}

// The registry maps a pair of numbers to a control and takes a control only once. The second call
// for w[0] neither moves its entry nor adds another.
TEST_F(RechtsCtrlListe, GroupRegistryKeepsOneEntryPerControlAndHundredAtMost)
{
    std::vector<std::unique_ptr<QWidget>> w;
    for (int i = 0; i < 101; ++i)
        w.push_back(std::make_unique<QWidget>());
    pane.MerkeGruppenPanel(w[0].get(), 5, 2);
    pane.MerkeGruppenPanel(w[0].get(), 6, 3); // already registered: unchanged
    EXPECT_EQ(pane.FindeGruppenPanel(5, 2), w[0].get());
    EXPECT_EQ(pane.FindeGruppenPanel(6, 3), nullptr);
    // w[0] already holds one place, so i = 99 with key 199 takes the hundredth. The control with
    // key 200 is dropped silently, and looking it up gives null.
    for (int i = 1; i < 101; ++i)
        pane.MerkeGruppenPanel(w[size_t(i)].get(), 100 + i, 1);
    EXPECT_EQ(pane.FindeGruppenPanel(199, 1), w[99].get());
    EXPECT_EQ(pane.FindeGruppenPanel(200, 1), nullptr);
}

TEST_F(RechtsCtrlListe, CaptionOfACheckControl)
{
    QString marken;
    pane.AddStdCheckListBox(QString(), &marken, {}, 2, eRechtsCtrlEinstellungenMitte);
    const int id = pane.GetLastID();
    pane.AddStdCheckListBoxItem(id, QStringLiteral("Eins, zwei"), false, true, true);
    pane.AddStdCheckListBoxItem(id, QStringLiteral("Drei"), true, true, true);
    QListWidget liste;
    // The rows have other texts than the element's items, so a right answer can only come from the
    // element, found by Tag and row.
    liste.addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    // Tag is the element's index plus one. With the ID 1 it is 2, and the Tag 1 used further down
    // points at index 0.
    liste.setProperty("Tag", id + 1);
    liste.setCurrentRow(0);
    EXPECT_EQ(pane.GetCaptionCheckListBoxItemChecked(&liste), QStringLiteral("Eins, zwei"));
    liste.setCurrentRow(1);
    EXPECT_EQ(pane.GetCaptionCheckListBoxItemChecked(&liste), QStringLiteral("Drei"));
    // The widget has a third row but the element has just two items, so the result is empty
    // instead of an access past the end.
    liste.setCurrentRow(2);
    EXPECT_TRUE(pane.GetCaptionCheckListBoxItemChecked(&liste).isEmpty());
    liste.setProperty("Tag", 1); // the placeholder is no real element
    EXPECT_TRUE(pane.GetCaptionCheckListBoxItemChecked(&liste).isEmpty());
    // A check box needs no Tag, since its own text is the caption. Other kinds of control, such as
    // the label below, give an empty string.
    QCheckBox box(QStringLiteral("Box"));
    EXPECT_EQ(pane.GetCaptionCheckListBoxItemChecked(&box), QStringLiteral("Box"));
    QLabel label(QStringLiteral("L"));
    EXPECT_TRUE(pane.GetCaptionCheckListBoxItemChecked(&label).isEmpty());
}

// --- Colours and settings

TEST(RechtsCtrlFarben, ExpertModeFollowsItsSlot)
{
    MitSetups setups;
    Form form;
    TRechtsCtrlInterface pane(&form);
    // With all slots on, the false result for index -1 can only mean that no slot is selected.
    oSetups->Weitere.Rechts_Expertenmodus.fill(true);
    pane.SetExpertenmodusIndex(-1);
    EXPECT_FALSE(pane.Expertenmodus());
    pane.SetExpertenmodusIndex(14);
    EXPECT_TRUE(pane.Expertenmodus());
    // The pane reads the slot on each query, so the new value counts without another
    // SetExpertenmodusIndex.
    oSetups->Weitere.Rechts_Expertenmodus[14] = false;
    EXPECT_FALSE(pane.Expertenmodus());
}

TEST(RechtsCtrlFarben, InfoPageLoadsAgainOnlyWhenItsNameChanged)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    pane.SetInfoDatei(QStringLiteral("a.html"));
    // Stands for a page that has been loaded. The same name must leave the flag set, or the page
    // would load again each time the list is filled, while a new name clears it.
    pane.infodateiaufgerufen = true;
    pane.SetInfoDatei(QStringLiteral("a.html"));
    pane.SetInfoDatei(QStringLiteral("a.html"));
    EXPECT_TRUE(pane.infodateiaufgerufen);
    pane.SetInfoDatei(QStringLiteral("b.html"));
    pane.SetInfoDatei(QStringLiteral("b.html"));
    EXPECT_FALSE(pane.infodateiaufgerufen);
}

class RechtsCtrlAn : public testing::Test
{
protected:
    // The hook switches the pane on for these tests. It is held as a member so it lasts until the
    // fixture object is destroyed, longer than the panes created in the test bodies.
    RechtsCtrlAn() : an(qdrechts::LayoutErlaubt().scoped([] { return true; })) {}
    qdbase::Seam<bool()>::Scoped an;
};

TEST_F(RechtsCtrlAn, SettingsBarTakesTheColourOfTheColourNumber)
{
    MitSetups setups;
    oSetups->Layout.ColorQSO = {0x0000AA, 0x0000BB, 0x0000CC};
    Form form;
    form.resize(1200, 800);
    TRechtsCtrlInterface pane(&form);
    // The two bars are checked only after this call, with both arguments false.
    pane.Show(false, false);
    ASSERT_NE(pane.Form_PanelBtnRechtsBalkenEinstellungen, nullptr);
    pane.SetFarbNr(eFarbNrQSO);
    EXPECT_TRUE(pane.Form_PanelBtnRechtsBalkenEinstellungen->BrushSolid);
    EXPECT_FALSE(pane.Form_PanelBtnRechtsBalkenHilfe->BrushSolid);
    EXPECT_EQ(pane.Form_PanelBtnRechtsBalkenEinstellungen->BrushColor, 0x0000AAu);
    oSetups->Layout.FarbschemaIntern = eFarbschemaNachtVX5;
    // Changing the scheme in the settings does not repaint by itself. The bar moves from the first
    // QSO colour to the second with this call.
    pane.Einfaerben();
    EXPECT_EQ(pane.Form_PanelBtnRechtsBalkenEinstellungen->BrushColor, 0x0000BBu);
    // Another colour number leaves the colour as it was.
    pane.SetFarbNr(eFarbNrKarten);
    EXPECT_EQ(pane.Form_PanelBtnRechtsBalkenEinstellungen->BrushColor, 0x0000BBu);
}

TEST_F(RechtsCtrlAn, ExtraControlHoverColours)
{
    MitSetups setups;
    oSetups->Layout.ColorQSL = {0x112233, 0x445566, 0x778899};
    Form form;
    TRechtsCtrlInterface pane(&form);
    pane.SetFarbNr(eFarbNrQSL);
    auto *knopf = new QPushButton(QStringLiteral("Mehr"), &form);
    knopf->resize(80, 30);
    pane.ShowZusatz(knopf);
    // Reads the holder's background back as a colour number, so it can be compared directly with
    // the values in the settings.
    auto farbe = [&] {
        return ToGrafik::VonQColor(
            pane.Form_PanelRechtsEinAusZusatz->palette().color(QPalette::Window));
    };
    pane.BtnZusatzMouseEnter(knopf);
    EXPECT_EQ(farbe(), 0x445566u);
    pane.BtnZusatzMouseLeave(knopf);
    // The mask removes the top byte 02, since a colour read back from the palette carries only the
    // three colour bytes F5F5F5.
    EXPECT_EQ(farbe(), 0x02F5F5F5u & 0xFFFFFFu);
    ASSERT_NE(pane.lzusatz, nullptr);
    // Once the mouse has left, the accent lies on lzusatz in the first QSL colour. The second one
    // was used for the hover ground.
    EXPECT_EQ(pane.lzusatz->BrushColor, 0x112233u);
    oSetups->Layout.FarbschemaIntern = eFarbschemaNachtVX7;
    for (enumFarbNr nr : {eFarbNrAllg, eFarbNrKarten}) {
        // Set directly instead of through SetFarbNr, so just the number changes. Both numbers must
        // lead to the same night colour.
        pane.farbnr = nr;
        pane.BtnZusatzMouseEnter(knopf);
        EXPECT_EQ(farbe(), 0x705755u);
    }
}

TEST_F(RechtsCtrlAn, OpenerShowsThreeLinesInTheHoverColours)
{
    MitSetups setups;
    oSetups->Layout.ColorQSL = {0x0000FF, 0x00FF00, 0xFF0000};
    Form form;
    TRechtsCtrlInterface pane(&form);
    QLabel *img = pane.Form_ImgRechtsEinAus;
    img->resize(60, 41);
    pane.ImgEinAusMouseEnter(img);
    const QImage bild = img->pixmap().toImage();
    ASSERT_EQ(bild.size(), QSize(60, 41));
    // Lines from x 19 to 40 at y0 = (41 - 13) / 2 = 14, then 20 and 26, 2 pixels wide.
    const QColor grund = ToGrafik::ZuQColor(0x0000FF);
    for (int y : {14, 20, 26}) {
        SCOPED_TRACE(y);
        const bool linie =
            bild.pixelColor(30, y) == Qt::white || bild.pixelColor(30, y - 1) == Qt::white;
        EXPECT_TRUE(linie);
        // x 10 and x 50 lie left and right of the lines, which shows that they do not run across
        // the full width.
        EXPECT_EQ(bild.pixelColor(10, y), grund);
        EXPECT_EQ(bild.pixelColor(50, y), grund);
    }
    // y 17 is between the first line at 14 and the second at 20, and y 30 is below the last one at
    // 26.
    EXPECT_EQ(bild.pixelColor(30, 17), grund);
    EXPECT_EQ(bild.pixelColor(30, 30), grund);
    // Leaving paints the normal state: grey ground, lines in the first QSL colour.
    pane.farbnr = eFarbNrQSL;
    pane.ImgEinAusMouseLeave(img);
    const QImage normal = img->pixmap().toImage();
    EXPECT_EQ(normal.pixelColor(5, 5), ToGrafik::ZuQColor(0xE0E0E0));
    EXPECT_TRUE(normal.pixelColor(30, 20) == grund || normal.pixelColor(30, 19) == grund);
}

TEST_F(RechtsCtrlAn, HiddenHeadExtrasKeepTheButtonsMenu)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    auto *knopf = new TqvBitBtn(&form);
    auto *menue = new QMenu(&form);
    knopf->setQvMenue(menue);
    pane.ShowZusatz(knopf);
    pane.ShowHinweis(QStringLiteral("kurz"));
    // Hiding takes the menu off the button and parks it in mzusatz. Without this copy the pane
    // would have nothing to give back when the head is shown again.
    pane.KopfZusatzEinAus(false);
    EXPECT_EQ(knopf->qvMenue(), nullptr);
    EXPECT_EQ(pane.mzusatz, menue);
    // isHidden is used instead of isVisible because the form itself is never shown, and a child of
    // a hidden window is never visible.
    EXPECT_TRUE(pane.Form_LabelRechtsEinAusInfo->isHidden());
    pane.KopfZusatzEinAus(true);
    EXPECT_EQ(knopf->qvMenue(), menue);
    EXPECT_FALSE(pane.Form_LabelRechtsEinAusInfo->isHidden());
}

TEST(RechtsCtrlHover, LeavingOntoOwnChildKeepsHighlight)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    TqvPaintPanel panel;
    panel.resize(100, 30);
    panel.SetMuster(ePaintPListItem);
    pane.ListItemOnMouseEnter(&panel);
    EXPECT_EQ(panel.Muster(), ePaintPListItemAktiv);

    // Qt also reports a leave when the pointer moves onto a child widget, so the handler checks
    // the real position. (50, 10) lies inside the 100 by 30 panel and keeps the highlight, (150,
    // 10) lies outside and ends it. The hook reads maus by reference, so changing the variable is
    // enough.
    QPoint maus = panel.mapToGlobal(QPoint(50, 10));
    auto guard = qdrechts::MausPosition().scoped([&] { return maus; });
    panel.ListItemAktivFarbNrKeinSchalter = true;
    pane.ListItemOnMouseLeave(&panel);
    EXPECT_EQ(panel.Muster(), ePaintPListItemAktiv);
    maus = panel.mapToGlobal(QPoint(150, 10));
    pane.ListItemOnMouseLeave(&panel);
    EXPECT_EQ(panel.Muster(), ePaintPListItem);
    // Other senders are ignored.
    QWidget fremd;
    // A plain QWidget is not a paint panel. The test passes if the call returns without touching
    // it.
    pane.ListItemOnMouseEnter(&fremd);
}

// The row handlers receive the outer widget and have to find the paint panel in it and the virtual
// button in that panel. On leaving, the panel goes back to no pattern at all, unlike the list item
// above, which returns to ePaintPListItem.
TEST(RechtsCtrlHover, GearOfARowTurnsSilverWhenTheMouseLeaves)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    QWidget zeile;
    auto *halter = new TqvPaintPanel(&zeile);
    auto *zahnrad = new TqvVirtButton(halter);
    zahnrad->SchriftFarbe = clWhite;
    pane.ListItemOnMouseEnterNormal(&zeile);
    EXPECT_EQ(halter->Muster(), ePaintPListItemAktiv);
    EXPECT_EQ(zahnrad->SchriftFarbe, clWhite);
    EXPECT_EQ(zahnrad->ImgName(), QStringLiteral("Zahnrad_mittelgrau"));
    pane.ListItemOnMouseLeaveNormal(&zeile);
    EXPECT_EQ(halter->Muster(), ePaintPNone);
    EXPECT_EQ(zahnrad->SchriftFarbe, 0xC0C0C0u);
    EXPECT_EQ(zahnrad->ImgName(), QStringLiteral("Zahnrad_hellgrau"));
}

// --- Shell

TEST(RechtsCtrlShell, SwitchedOffPaneShowsNothing)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    pane.Show(true, true);
    pane.ShowHinweis(QStringLiteral("Hinweis"));
    // A plain TEST without the fixture's hook, so Show stops before it creates the split view. The
    // notice label exists already but stays hidden.
    EXPECT_EQ(pane.Form_SplitViewRechts, nullptr);
    EXPECT_TRUE(pane.Form_LabelRechtsEinAusInfo->isHidden());
}

// Level 0 takes a quarter of the client width but at least 400: 1000 gives 400 and 2000 gives 500.
// Level 1 is 1.5 times that, so 600 and 750. Level 3 fills the form. At level 2, 1001 times three
// quarters is 750.75 and comes out as 750.
TEST_F(RechtsCtrlAn, LevelWidthsFollowTheFormsClientWidth)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    struct Fall
    {
        int breite;
        uint8_t stufe;
        int soll;
    };
    const Fall faelle[] = {
        {1000, 0, 400}, {2000, 0, 500},  {2002, 0, 500}, {1000, 1, 600}, {2000, 1, 750},
        {1002, 1, 600}, {2000, 2, 1000}, {1000, 2, 750}, {1001, 2, 750}, {1500, 3, 1500},
    };
    for (const Fall &f : faelle) {
        form.resize(f.breite, 700);
        pane.istMinMax = f.stufe;
        EXPECT_EQ(pane.BreiteMinMax(), f.soll) << f.breite << " level " << int(f.stufe);
    }
    // 1.5 times an odd width rounds half to even.
    form.resize(1604, 700);
    pane.istMinMax = 1;
    EXPECT_EQ(pane.BreiteMinMax(), 602);
}

TEST_F(RechtsCtrlAn, FirstShowWithoutDrawingLeavesSplitViewClosed)
{
    MitSetups setups;
    oSetups->Weitere.Rechts_MinMax = 0;
    Form form;
    form.resize(2000, 800);
    TRechtsCtrlInterface pane(&form);
    // The second argument false prepares the pane without opening it. The width for level 0, a
    // quarter of 2000, is already in place so that a later opening can use it.
    pane.Show(true, false);
    ASSERT_NE(pane.Form_SplitViewRechts, nullptr);
    EXPECT_FALSE(pane.Form_SplitViewRechts->Opened());
    EXPECT_TRUE(pane.Form_SplitViewRechts->isHidden());
    EXPECT_TRUE(pane.Form_SplitViewRechtsInner->isHidden());
    EXPECT_EQ(pane.Form_SplitViewRechts->OpenedWidth, 500);
    EXPECT_EQ(pane.Form_SplitViewRechtsInner->width(), 500);
    EXPECT_FALSE(pane.IstSichtbar());
}

TEST_F(RechtsCtrlAn, LevelZeroOpensAtTheRightEdgeAndResizeKeepsWidth)
{
    MitSetups setups;
    // The stored level is 1. A quarter of 1200 is below 400, so the width is 400 times 1.5, which
    // gives the 600 expected below.
    oSetups->Weitere.Rechts_MinMax = 1;
    Form form;
    form.resize(1200, 800);
    TRechtsCtrlInterface pane(&form);
    pane.Show(true, true);
    EXPECT_EQ(pane.MinMax(), 1);
    TSplitView *sv = pane.Form_SplitViewRechts;
    ASSERT_NE(sv, nullptr);
    EXPECT_TRUE(sv->Opened());
    EXPECT_FALSE(sv->isHidden());
    EXPECT_EQ(sv->width(), 600);
    EXPECT_EQ(sv->x() + sv->width(), 1200);
    EXPECT_TRUE(pane.IstSichtbar());
    EXPECT_EQ(pane.Form_SplitViewRechtsTrennlinie->x(), 0);
    EXPECT_FALSE(pane.Form_PanelRechtsEinstellungen->isHidden());
    EXPECT_TRUE(pane.Form_PanelRechtsHilfe->isHidden());
    // Level label underlined once the expert switch is adjusted.
    pane.Aktualisierengesperrt = true;
    pane.Show(true, true);
    // The labels are indexed by level plus one, so level 1 underlines tlMinMax[2].
    EXPECT_TRUE(pane.tlMinMax[2]->font().underline());
    EXPECT_FALSE(pane.tlMinMax[1]->font().underline());

    const QRect vorher = sv->geometry();
    form.resize(1500, 900);
    // The split view keeps its left edge and width although the form grew from 1200 to 1500. Only
    // its height follows, from one pixel below the head down to the form's bottom at 900, while
    // the head itself moves to the new right edge.
    pane.Resize(1500, 900, false);
    QWidget *kopf = pane.Form_PanelRechtsEinAus;
    EXPECT_EQ(sv->x(), vorher.x());
    EXPECT_EQ(sv->width(), vorher.width());
    EXPECT_EQ(sv->y(), kopf->y() + kopf->height() + 1);
    EXPECT_EQ(sv->y() + sv->height(), 900);
    // Another form: the head sits at the right edge, one design unit down.
    EXPECT_EQ(kopf->x() + kopf->width(), 1500);
    EXPECT_EQ(kopf->y(), 1);

    pane.hide();
    EXPECT_FALSE(sv->Opened());
    EXPECT_FALSE(pane.IstSichtbar());
}

TEST_F(RechtsCtrlAn, LevelTwoCentresTheWindowAndStoresOnlyOnOk)
{
    MitSetups setups;
    oSetups->Weitere.Rechts_MinMax = 2;
    Form form;
    form.setGeometry(100, 50, 1200, 800);
    TRechtsCtrlInterface pane(&form);
    QRect gesehen;
    int32_t antwort = mrOk;
    // Replaces the modal loop, which would otherwise wait for a user. The runner notes the
    // geometry the window was given and returns the prepared answer, read by reference so the
    // second run can cancel.
    const TqvForm::ModalRunner alt = TqvForm::setModalRunner([&](TqvForm &f) {
        gesehen = f.geometry();
        return antwort;
    });
    pane.Show(true, true);
    // Three quarters of 1200 by 800 is 900 by 600. Centred on the form this gives x = 100 + 300 /
    // 2 = 250 and y = 50 + 200 / 2 = 150.
    EXPECT_EQ(gesehen, QRect(250, 150, 900, 600));
    EXPECT_EQ(pane.Form_SplitViewRechtsInner->width(), 900);
    EXPECT_EQ(form.gespeichert, 1);

    form.setGeometry(400, 20, 1000, 640);
    antwort = mrCancel;
    pane.Show(true, true);
    // The position is worked out again from the moved form: 400 + 250 / 2 = 525 and 20 + 160 / 2 =
    // 100.
    EXPECT_EQ(gesehen, QRect(525, 100, 750, 480));
    EXPECT_EQ(form.gespeichert, 1);
    // The runner is shared by all forms and refers to local variables, so it must be put back
    // before they go out of scope.
    TqvForm::setModalRunner(alt);
}

TEST_F(RechtsCtrlAn, NoticeWrapsAndWidensHeadByItsWidthAndMargins)
{
    Form form;
    form.resize(1200, 800);
    TRechtsCtrlInterface pane(&form);
    QStringList spur;
    // The trace is how the test sees whether ShowHinweis did any work, since a call that changes
    // nothing leaves no "out" line.
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    const int ohne = pane.Form_PanelRechtsEinAus->width();
    pane.ShowHinweis(QStringLiteral("Ein ziemlich langer Hinweis, der nicht in eine Zeile passt"));
    EXPECT_TRUE(pane.Form_LabelRechtsEinAusInfo->wordWrap());
    // A long notice is wrapped to a width of 150, and a margin of 5 on each side makes the head
    // 160 wider.
    EXPECT_EQ(pane.Form_PanelRechtsEinAus->width(), ohne + 150 + 2 * 5);
    EXPECT_TRUE(spur.contains(QStringLiteral("RechtsCtrl.ShowHinweis out")));
    spur.clear();
    // Of the three calls only the middle one changes the text. Repeating the current notice, or
    // clearing an empty one, must return early, so exactly one trace line is expected.
    pane.ShowHinweis(pane.shinweis);
    pane.ShowHinweis(QString());
    pane.ShowHinweis(QString());
    EXPECT_EQ(spur.count(QStringLiteral("RechtsCtrl.ShowHinweis out")), 1);
    EXPECT_TRUE(pane.Form_LabelRechtsEinAusInfo->isHidden());
    EXPECT_EQ(pane.Form_PanelRechtsEinAus->width(), ohne);
    // The sink writes into the local list, so it has to be removed before that list is destroyed.
    qdbase::setSQLMonitorSink({});
}

TEST_F(RechtsCtrlAn, ExtraControlWidensAndNarrowsTheHead)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    const int ohne = pane.Form_PanelRechtsEinAus->width();
    auto *knopf = new TqvBitBtn(&form);
    knopf->resize(90, 30);
    pane.ShowZusatz(knopf);
    // The button's own 90 plus 5 on each side, the same margins as for the notice.
    EXPECT_EQ(pane.Form_PanelRechtsEinAus->width(), ohne + 90 + 2 * 5);
    EXPECT_EQ(knopf->parentWidget(), pane.Form_PanelRechtsEinAusZusatz);
    pane.ShowZusatz(nullptr);
    EXPECT_TRUE(pane.Form_PanelRechtsEinAusZusatz->isHidden());
    EXPECT_EQ(pane.Form_PanelRechtsEinAus->width(), ohne);
    // The button is borrowed: it moves into the pane's holder and goes back to the form when it is
    // taken out, so it stays usable and the form owns it again.
    EXPECT_EQ(knopf->parentWidget(), &form);
}

TEST(RechtsCtrlShell, ScreenReaderOpenerIsAButton)
{
    // The flag is global and is read when a pane is constructed. It has to be set before each
    // constructor call and restored at the end for the other tests.
    const bool vorher = qdui::layoutWerte().Blinde;
    qdui::layoutWerte().Blinde = true;
    Form form;
    {
        TRechtsCtrlInterface pane(&form);
        EXPECT_NE(pane.Form_BtnRechtsEinAus_, nullptr);
        EXPECT_EQ(pane.Form_ImgRechtsEinAus, nullptr);
    }
    qdui::layoutWerte().Blinde = false;
    TRechtsCtrlInterface pane(&form);
    EXPECT_EQ(pane.Form_BtnRechtsEinAus_, nullptr);
    ASSERT_NE(pane.Form_ImgRechtsEinAus, nullptr);
    qdui::layoutWerte().Blinde = vorher;
}

TEST_F(RechtsCtrlAn, RefreshRebuildsTheSnapshotOnlyWhenTheListChanged)
{
    Form form;
    TRechtsCtrlInterface pane(&form);
    QString text = QStringLiteral("a");
    // Captures text by reference, so changing the variable later changes what the next fill
    // produces.
    form.fuellen = [&] { pane.AddStdLabel(text, eRechtsCtrlEinstellungenMitte); };
    pane.Aktualisieren(false, false, false);
    // The first pass fills the list for the comparison. It differs from the empty snapshot, so the
    // rebuild fills it a second time.
    EXPECT_EQ(form.gefuellt, 2);
    // Placeholder and one label. The list must be emptied before each pass, or two passes would
    // leave two labels.
    EXPECT_EQ(pane.altarr.size(), 2);
    pane.Aktualisieren(false, false, false);
    // An unchanged list costs just the comparing pass, so the count rises by one. The new caption
    // below costs two again, from 3 to 5.
    EXPECT_EQ(form.gefuellt, 3);
    text = QStringLiteral("b");
    pane.Aktualisieren(false, false, false);
    EXPECT_EQ(form.gefuellt, 5);
    EXPECT_EQ(pane.altarr[1].Caption, QStringLiteral("b"));
}

} // namespace rechtsctrl_test
