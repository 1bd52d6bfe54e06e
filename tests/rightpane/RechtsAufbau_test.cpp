// The pane's build run: frames, lazy building of groups and chapters, field controls and the
// compound controls, checked on the built widget tree.
#include "rightpane/rechtstest.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPaintPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace rechtsaufbau_test {

using qdrechtstest::MitSetups;

// Built controls of interest: those the builder makes; the inner parts of Qt's own composite
// controls are left out.
bool istBehaelter(const QWidget *w)
{
    // Asked first, so that this button stays a leaf of the dump even if one of the casts below
    // would also accept it.
    if (qobject_cast<const TqvVirtButton *>(w))
        return false;
    // The comparison of meta objects accepts a plain QWidget but not a QLabel or QLineEdit, while
    // qobject_cast also accepts subclasses of the named panels.
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const TStackPanel *>(w) ||
           qobject_cast<const TGridZeilePanel *>(w) || qobject_cast<const TqvPaintPanel *>(w) ||
           qobject_cast<const TKapitelPanel *>(w) || qobject_cast<const TCategoryPanelGroup *>(w) ||
           qobject_cast<const TCategoryPanel *>(w) ||
           qobject_cast<const TFensteraufteilungPanel *>(w);
}

// Writes one line per widget, parents before children, indented by two blanks per level: class,
// object name, tag, text, hidden state. Whatever is empty is left out, so a line without "tag="
// means that Tag is missing or 0.
void dump(const QWidget *w, int tiefe, QString &out)
{
    QString z =
        QString(tiefe * 2, QLatin1Char(' ')) + QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        z += QStringLiteral(" #") + w->objectName();
    if (const int tag = w->property("Tag").toInt())
        z += QStringLiteral(" tag=") + QString::number(tag);
    if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        z += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        z += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    // isHidden() asks for the widget's own state. isVisible() would also be false for a control
    // that is merely inside a window not yet shown.
    if (w->isHidden())
        z += QStringLiteral(" hidden");
    out += z + QLatin1Char('\n');
    if (!istBehaelter(w))
        return;
    // The order is that of Qt's child list, not of the layout. A builder that creates the same
    // controls in another order therefore changes the dump.
    for (const QWidget *k : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        dump(k, tiefe + 1, out);
}

int anzahlWidgets(const QWidget *w)
{
    // Counts the descendants at all depths without w itself. Taken before and after a run, it
    // shows controls that were built twice.
    return int(w->findChildren<QWidget *>().size());
}

class Form : public TqvForm
{
};

class RechtsAufbau : public testing::Test
{
protected:
    // Members are made in the order of their declaration: the setups and the layout permission are
    // in place before form and pane exist, and they go after them. The pane keeps a pointer to the
    // form, so form has to stand before pane.
    RechtsAufbau() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        pane.Show(false, false); // frames only
    }
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};

    QWidget *mitte() const { return pane.Form_ScrollboxRechtsEinstellungenBox->widget(); }
    QString dumpMitte() const
    {
        QString s;
        // The dump starts at the container of the middle area. It exists only after a run that had
        // something to build there, so Aufbau has to come first.
        dump(pane.erstgruppe[size_t(eRechtsCtrlEinstellungenMitte)], 0, s);
        return s;
    }
    template <class T> QList<T *> alle() const
    {
        // Searches the whole inner split view, so controls of the top and help areas are found as
        // well as those of the middle.
        return pane.Form_SplitViewRechtsInner->findChildren<T *>();
    }
    QWidget *mitTag(const char *klasse, int tag) const
    {
        // A control's tag is the index of its element in pane.arr plus 1: arr[3] is found as tag
        // 4. inherits() also accepts subclasses, the first match wins, and nullptr means the
        // element has not been built.
        for (QWidget *w : alle<QWidget>())
            if (w->inherits(klasse) && w->property("Tag").toInt() == tag)
                return w;
        return nullptr;
    }
    // One element as the controllers declare it.
    void element(enumRechtsCtrlFeldTyp typ, const QString &caption, const QString &zusatz,
                 enumRechtsCtrlFeldAttribut rolle = eRechtsCtrlStd,
                 enumRechtsCtrlWo wo = eRechtsCtrlEinstellungenMitte)
    {
        // Target, handlers and range stay empty, so such an element is good for its looks only.
        // Index 0 of the list is taken from the start, so the first element added gets index 1 and
        // tag 2.
        pane.Add(wo, nullptr, eRechtsCtrlString, 0, typ, caption, rolle, eRechtsCtrlLayoutStd, true,
                 true, {}, {}, {}, zusatz);
    }
};

TEST_F(RechtsAufbau, BuiltTreeMatchesTheExpectedStructure)
{
    bool schalter = false;
    QString text;
    // The indexes behind the tags below: heading 1, group button 2, group marker 3, label 4, group
    // end 5 to 7, paragraph 8, switch 9, edit 10, chapter 11, its button 12, label 13.
    pane.AddStdUeberschrift(QStringLiteral("Kopfzeile"), false, eRechtsCtrlEinstellungenOben);
    pane.AddStdGruppe(QStringLiteral("Raster"), QString(), true, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});
    pane.AddStdLabel(QStringLiteral("in der Gruppe"), eRechtsCtrlEinstellungenMitte);
    pane.AddStdEndGruppe();
    pane.AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
    pane.AddStdSwitch(QStringLiteral("Gitter zeigen"), &schalter, {}, eRechtsCtrlEinstellungenMitte,
                      true);
    pane.AddStdEdit(QStringLiteral("Abstand"), &text, {}, false, false,
                    eRechtsCtrlEinstellungenMitte);
    pane.AddStdKapitel(QStringLiteral("Druck"), false, QString(), eRechtsCtrlFeldtypNone, nullptr,
                       {}, eRechtsCtrlEinstellungenMitte, false);
    pane.AddStdLabel(QStringLiteral("im Kapitel"), eRechtsCtrlEinstellungenMitte);
    // The main run: -1 names no single group and nullptr no chapter. It builds the top level with
    // the buttons of groups and chapters, but not what lies inside them.
    pane.Aufbau(-1, nullptr, false);

    // "in der Gruppe" and "im Kapitel" are missing on purpose: their group and chapter have had no
    // run of their own, and the chapter's stack is still empty. The two rows after the paragraph
    // hang in its inner stack. Blanks and the last line break count in the comparison.
    const QString soll = QStringLiteral(R"(QWidget
  TStackPanel
    TGruppeBtnPanel #GruppeBtn tag=3
      TqvPaintPanel #GruppeBtnInnen
        TVarLabel #Caption "Raster"
      TqvVirtButton #Pfeil
    TqvPaintPanel #Absatz tag=9
      TStackPanel
        TGridZeilePanel #Zeile tag=10
          QLabel #Beschriftung tag=10 "Gitter zeigen"
          TToggleSwitch tag=10
        TGridZeilePanel #Zeile tag=11
          QLabel #Beschriftung tag=11 "Abstand"
          QLineEdit tag=11
    TKapitelPanel #Kapitel tag=12
      TStackPanel
      TKapitelBtnPanel #KapitelBtn tag=13
        TqvVirtButton #Pfeil
        TVarLabel #Caption "Druck"
)");
    // Compared as std::string, for which gtest prints a readable line by line difference.
    EXPECT_EQ(dumpMitte().toStdString(), soll.toStdString());
    // The heading of the top area is the settings tab's heading.
    ASSERT_TRUE(pane.Form_EinstellungenUeberschrift);
    EXPECT_EQ(pane.Form_EinstellungenUeberschrift->text(), QStringLiteral("Kopfzeile"));
    // The heading was added first: index 1, tag 2.
    EXPECT_EQ(pane.Form_EinstellungenUeberschrift->property("Tag").toInt(), 2);
    EXPECT_TRUE(pane.Form_PanelRechtsEinstellungenObenInner->isAncestorOf(
        pane.Form_EinstellungenUeberschrift));
}

TEST_F(RechtsAufbau, GroupPagesAndClosedChaptersAreBuiltOnlyByTheirOwnRun)
{
    pane.AddStdGruppe(QStringLiteral("Aussen"), QString(), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});               // 1, 2
    pane.AddStdLabel(QStringLiteral("A"), eRechtsCtrlEinstellungenMitte); // 3
    pane.AddStdGruppe(QStringLiteral("Innen"), QString(), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});                    // 4, 5
    pane.AddStdLabel(QStringLiteral("B"), eRechtsCtrlEinstellungenMitte);      // 6
    pane.AddStdEndGruppe();                                                    // 7-9
    pane.AddStdEndGruppe();                                                    // 10-12
    pane.AddStdLabel(QStringLiteral("Hilfe in Gruppe"), eRechtsCtrlHilfeOben); // 13
    pane.AddStdKapitel(QStringLiteral("Zu"), false, QString(), eRechtsCtrlFeldtypNone, nullptr, {},
                       eRechtsCtrlEinstellungenMitte, false);             // 14, 15
    pane.AddStdLabel(QStringLiteral("C"), eRechtsCtrlEinstellungenMitte); // 16
    // The runs below address groups and chapter by these indexes. If the add methods put in more
    // or fewer entries, the test stops here and does not report misleading failures further down.
    ASSERT_EQ(pane.arr[2].Feldattribut, eRechtsCtrlGruppe);
    ASSERT_EQ(pane.arr[5].Feldattribut, eRechtsCtrlGruppe);
    ASSERT_EQ(pane.arr[14].Feldattribut, eRechtsCtrlKapitel);

    // Opens no group, so only what stands outside the groups and the chapter is built in the
    // middle area.
    pane.Aufbau(-1, nullptr, false);
    EXPECT_TRUE(pane.arr[1].Erstellt) << "group button";
    // A group takes two entries: the button at 1 belongs to the level around it, the marker at 2
    // stands for the page. That is why one is built and the other is not.
    EXPECT_FALSE(pane.arr[2].Erstellt);
    EXPECT_EQ(pane.FindeGruppenPanel(2, eRechtsCtrlEinstellungenMitte), nullptr);
    EXPECT_FALSE(pane.arr[3].Erstellt);
    EXPECT_TRUE(pane.arr[13].Erstellt) << "help area builds group contents at once";
    EXPECT_TRUE(pane.arr[14].Erstellt && pane.arr[15].Erstellt);
    EXPECT_FALSE(pane.arr[16].Erstellt) << "contents of a closed chapter";
    EXPECT_EQ(pane.Navigation().zieltagzurueck, 0);

    // A group run is called with the index of the marker, not of the button. It makes the page and
    // its direct contents, while the inner group gets just its button.
    pane.Aufbau(2, nullptr, false);
    QWidget *seite = pane.FindeGruppenPanel(2, eRechtsCtrlEinstellungenMitte);
    ASSERT_NE(seite, nullptr);
    EXPECT_TRUE(pane.arr[3].Erstellt);
    EXPECT_TRUE(pane.arr[4].Erstellt) << "the inner group's button";
    EXPECT_FALSE(pane.arr[6].Erstellt);
    // The outer group hangs directly under the main page, so there is no group to go back to and
    // the target stays 0.
    EXPECT_EQ(pane.Navigation().zieltagzurueck, 0);
    QWidget *a = mitTag("QLabel", 4);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(seite->isAncestorOf(a));

    // Marker 5 lies inside group 2, so the way back must lead to that group.
    pane.Aufbau(5, nullptr, false);
    EXPECT_TRUE(pane.arr[6].Erstellt);
    EXPECT_EQ(pane.Navigation().zieltagzurueck, 3) << "back to the outer group (marker 2 + 1)";
    QWidget *innen = pane.FindeGruppenPanel(5, eRechtsCtrlEinstellungenMitte);
    ASSERT_NE(innen, nullptr);
    EXPECT_TRUE(innen->isAncestorOf(mitTag("QLabel", 7)));
    // The page of the inner group is no child of the outer page, although the groups are nested in
    // the list. A search for it from the outer page would find nothing.
    EXPECT_EQ(innen->parentWidget(), seite->parentWidget()) << "pages sit side by side";

    auto *kapitel = static_cast<QWidget *>(mitTag("TKapitelPanel", 15));
    ASSERT_NE(kapitel, nullptr);
    // A chapter's run gets 0 as its group and the chapter panel itself, into which the contents
    // are then hung.
    pane.Aufbau(0, kapitel, false);
    EXPECT_TRUE(pane.arr[16].Erstellt);
    EXPECT_TRUE(kapitel->isAncestorOf(mitTag("QLabel", 17)));

    // Everything is built now: another run creates nothing.
    const int vorher = anzahlWidgets(pane.Form_SplitViewRechtsInner);
    // The widgets are counted because the Erstellt flags would still be true if a second run built
    // the same controls again.
    pane.Aufbau(-1, nullptr, false);
    pane.Aufbau(5, nullptr, false);
    EXPECT_EQ(anzahlWidgets(pane.Form_SplitViewRechtsInner), vorher);
}

TEST_F(RechtsAufbau, AllGroupsRunBuildsEveryPage)
{
    pane.AddStdGruppe(QStringLiteral("G"), QString(), false, {}, QString(), eRechtsCtrlFeldtypNone,
                      nullptr, {});
    pane.AddStdLabel(QStringLiteral("x"), eRechtsCtrlEinstellungenMitte);
    pane.AddStdEndGruppe();
    // With true as the last argument the main run also makes the page of a group that nobody has
    // opened.
    pane.Aufbau(-1, nullptr, true);
    EXPECT_NE(pane.FindeGruppenPanel(2, eRechtsCtrlEinstellungenMitte), nullptr);
    // The page exists, its contents wait for the group's own run.
    EXPECT_FALSE(pane.arr[3].Erstellt);
    pane.Aufbau(2, nullptr, false);
    // The early page must not mark its contents as built, or the group's own run would skip them
    // and the page would stay empty.
    EXPECT_TRUE(pane.arr[3].Erstellt);
}

TEST_F(RechtsAufbau, PlaceholderOnlyListCreatesTheTopAreaContainer)
{
    pane.LeereElementliste(false);
    // One entry is left, the one at index 0, so the run has no real element to build.
    ASSERT_EQ(pane.arr.size(), 1);
    const int vorher = anzahlWidgets(pane.Form_PanelRechtsEinstellungenObenInner);
    pane.Aufbau(-1, nullptr, false);
    // Checked for the top area, since that is where the placeholder belongs. Without the assertion
    // a missing container would show up only as a wrong count.
    ASSERT_TRUE(pane.erstgruppe[size_t(eRechtsCtrlEinstellungenOben)]);
    // The area's top-level panel and its stack, nothing else.
    EXPECT_EQ(anzahlWidgets(pane.Form_PanelRechtsEinstellungenObenInner), vorher + 2);
    EXPECT_TRUE(pane.Form_ScrollboxRechtsEinstellungenBox->property("AutoScroll").toBool());
}

TEST_F(RechtsAufbau, FramesAreRenewedOnClearButNeverWithoutSplitView)
{
    QWidget *alt = pane.Form_PanelRechtsEinstellungenObenInner;
    pane.AddStdLabel(QStringLiteral("x"), eRechtsCtrlEinstellungenMitte);
    pane.Aufbau(-1, nullptr, false);
    // Clear drops the elements and sets the frames up anew at once, without waiting for a call of
    // Show.
    pane.Clear();
    EXPECT_NE(pane.Form_PanelRechtsEinstellungenObenInner, nullptr);
    // The middle container is gone until the next run makes it again, so code that reads
    // erstgruppe after Clear has to reckon with an empty pointer.
    EXPECT_FALSE(pane.erstgruppe[size_t(eRechtsCtrlEinstellungenMitte)]);
    // Counted without a turn of the event loop in between: a label still in this box and waiting
    // for a deferred delete would fail here.
    EXPECT_EQ(pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<QLabel *>().size(), 0);
    // The layouter measures with this label, so it has to be there again after Clear, before
    // anything is built.
    ASSERT_NE(pane.Layouter().dummyLabelZH, nullptr);
    EXPECT_EQ(pane.Layouter().dummyLabelZH->text(), QStringLiteral("X"));
    Q_UNUSED(alt);

    // This form gets no Show, so it has no split view for the frames to hang in. The three calls
    // below must then leave the frame pointers null.
    Form ohne;
    TRechtsCtrlInterface leer(&ohne);
    leer.BaueEinstellungenRahmen();
    leer.BaueHilfeRahmen();
    leer.BaueInfosRahmen();
    EXPECT_EQ(leer.Form_PanelRechtsEinstellungenObenInner, nullptr);
    EXPECT_EQ(leer.Form_PanelRechtsHilfeObenInner, nullptr);
    leer.AddStdLabel(QStringLiteral("x"), eRechtsCtrlEinstellungenMitte);
    leer.Aufbau(-1, nullptr, false); // no frames: nothing built, no crash
    // The element must not count as built when there was no place to build it.
    EXPECT_FALSE(leer.arr[1].Erstellt);
}

struct FeldFall
{
    enumRechtsCtrlFeldTyp typ;
    const char *zusatz;
    enumRechtsCtrlFeldAttribut rolle;
    // The number of columns expected from the group that was built.
    int spalten;
};

TEST_F(RechtsAufbau, RadioGroupColumnsFollowRoleAndZusatz)
{
    // A number behind "##" wins over the role, and anything below 1 becomes 1: "##4" gives 4,
    // "x##0" and "##-2" give 1. Without it the two list roles give 1 column; otherwise the plain
    // group gets 3 and the labelled one 2.
    const FeldFall faelle[] = {
        {eRechtsCtrlRadiogroup, "", eRechtsCtrlStd, 3},
        {eRechtsCtrlRadiogroup, "", eRechtsCtrlAufzaehlungLinks, 1},
        {eRechtsCtrlRadiogroup, "", eRechtsCtrlAufzaehlungRechts, 1},
        {eRechtsCtrlRadiogroup, "##4", eRechtsCtrlStd, 4},
        {eRechtsCtrlRadiogroup, "x##0", eRechtsCtrlStd, 1},
        {eRechtsCtrlRadiogroup, "##-2", eRechtsCtrlAufzaehlungLinks, 1},
        {eRechtsCtrlLabelRadiogroup, "", eRechtsCtrlStd, 2},
        {eRechtsCtrlLabelRadiogroup, "", eRechtsCtrlAufzaehlungLinks, 1},
        {eRechtsCtrlLabelRadiogroup, "##5", eRechtsCtrlStd, 5},
        {eRechtsCtrlLabelRadiogroup, "##-1", eRechtsCtrlStd, 1},
    };
    for (const FeldFall &f : faelle)
        element(f.typ, QStringLiteral("Wahl"), QString::fromLatin1(f.zusatz), f.rolle);
    pane.Aufbau(-1, nullptr, false);
    for (int n = 0; n < int(std::size(faelle)); ++n) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        // Case n is the element with index n + 1 and so carries tag n + 2.
        auto *g = qobject_cast<TRadioGroup *>(mitTag("TRadioGroup", n + 2));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Columns(), faelle[n].spalten);
        EXPECT_FALSE(g->isHidden());
    }
    // Caption above (-1): one column, the group indented by 15; beside: 25 % and 75 %.
    auto *oben = qobject_cast<TGridZeilePanel *>(mitTag("TGridZeilePanel", 11));
    // Tag 11 is case 9, the one with "##-1". Its caption stands in row 0 and the group in row 1 of
    // the same column.
    ASSERT_NE(oben, nullptr);
    ASSERT_EQ(oben->Spalten().size(), 1);
    // The QRect only carries four margin numbers: 15 on the left, 5 above, none at the other two
    // sides.
    EXPECT_EQ(oben->Zelle(1, 0)->property("Raender").toRect(), QRect(15, 5, 0, 0));
    // Tag 8 is case 6, the labelled group without an extra text, which takes the normal split.
    auto *neben = qobject_cast<TGridZeilePanel *>(mitTag("TGridZeilePanel", 8));
    ASSERT_NE(neben, nullptr);
    ASSERT_EQ(neben->Spalten().size(), 2);
    EXPECT_EQ(neben->Spalten()[0].wert, 25);
    EXPECT_EQ(neben->Spalten()[1].wert, 75);
}

TEST_F(RechtsAufbau, EmptyCaptionBesideARadioGroupLeavesOnePercent)
{
    // A caption of a single blank must count as empty too.
    for (const char *c : {"", " "})
        element(eRechtsCtrlLabelRadiogroup, QString::fromLatin1(c), QString());
    pane.Aufbau(-1, nullptr, false);
    for (int tag : {2, 3}) {
        auto *z = qobject_cast<TGridZeilePanel *>(mitTag("TGridZeilePanel", tag));
        ASSERT_NE(z, nullptr);
        // The caption column shrinks from 25 to 1 but is not dropped, so the row keeps its
        // two-column form and the group stays in the second one.
        EXPECT_EQ(z->Spalten()[0].wert, 1);
    }
}

TEST_F(RechtsAufbau, EditGridColumnsAndImageSizing)
{
    struct Fall
    {
        enumRechtsCtrlFeldTyp typ;
        const char *zusatz;
        int spalten;      // edit grid
        bool autoGroesse; // image
    };
    // The grid gets three columns per unit and at least one unit: "2" gives 6, "0" and an empty
    // text give 3. An image sizes itself only if all four numbers are there and zero, with blanks
    // around them ignored; 120 in the third place or an empty text makes it stretch.
    const Fall faelle[] = {
        {eRechtsCtrlEditgrid, "2", 6, false},      {eRechtsCtrlEditgrid, "0", 3, false},
        {eRechtsCtrlEditgrid, "", 3, false},       {eRechtsCtrlImage, "0;0;0;0", 0, true},
        {eRechtsCtrlImage, "0;0; 0 ;0 ", 0, true}, {eRechtsCtrlImage, "0;0;120;0", 0, false},
        {eRechtsCtrlImage, "", 0, false},
    };
    for (const Fall &f : faelle)
        element(f.typ, QString(), QString::fromLatin1(f.zusatz));
    pane.Aufbau(-1, nullptr, false);
    for (int n = 0; n < int(std::size(faelle)); ++n) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        // The table mixes two kinds of control, so the fields that do not belong to the kind at
        // hand hold dummy values and are not looked at.
        if (faelle[n].typ == eRechtsCtrlEditgrid) {
            auto *g = qobject_cast<QTableWidget *>(mitTag("QTableWidget", n + 2));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->columnCount(), faelle[n].spalten);
            EXPECT_EQ(g->rowCount(), 1);
            // The grid starts in its second column, as Qt counts columns from 0.
            EXPECT_EQ(g->currentColumn(), 1);
        } else {
            auto *b = qobject_cast<TImage *>(mitTag("TImage", n + 2));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->AutoSize, faelle[n].autoGroesse);
            // Exactly one of the two flags is set: a picture that follows its own size is not
            // stretched, and the other way round.
            EXPECT_EQ(b->Stretch, !faelle[n].autoGroesse);
            EXPECT_TRUE(b->Center && b->Proportional);
        }
    }
}

TEST_F(RechtsAufbau, LabelledRowsGetTheirExtraButtons)
{
    QString liste;
    pane.AddStdListboxHochrunter(QStringLiteral("Reihenfolge"), &liste, {});
    element(eRechtsCtrlLabelListBox, QStringLiteral("ohne"), QStringLiteral("H"));
    element(eRechtsCtrlSchriftfeld, QStringLiteral("Schrift"), QStringLiteral("MitPlusMinus"));
    element(eRechtsCtrlSchriftfeld, QStringLiteral("Schrift"), QString());
    // The seam answers that no font is there, and the expected "-" and "+" hold for that answer.
    // The scope object has to live until Aufbau has made the buttons.
    auto ohneIcons = qdui::SchriftVorhanden().scoped([](const QString &) { return false; });
    pane.Aufbau(-1, nullptr, false);
    int hr = 0;
    // The entry is looked up by its extra text, so the test need not know how many entries the add
    // method puts in front of it.
    while (hr < pane.arr.size() && pane.arr[hr].Zusatz != QLatin1String("HR"))
        ++hr;
    // Without a hit hr would equal the size, and the tags below would point at nothing.
    ASSERT_LT(hr, pane.arr.size());
    auto knoepfe = [&](int tag) {
        QStringList t;
        // A button is listed by its object name, or by its text if it has none. So the list mixes
        // both: names for up and down, texts for minus and plus.
        for (QWidget *w : mitTag("TGridZeilePanel", tag)->findChildren<QWidget *>())
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                t << (b->objectName().isEmpty() ? b->text() : b->objectName());
        return t;
    };
    EXPECT_EQ(knoepfe(hr + 1), (QStringList{QStringLiteral("Hoch"), QStringLiteral("Runter")}));
    // A single "H" is not enough for the two move buttons, and a font row without "MitPlusMinus"
    // gets none either.
    EXPECT_TRUE(knoepfe(hr + 2).isEmpty());
    EXPECT_EQ(knoepfe(hr + 3), (QStringList{QStringLiteral("-"), QStringLiteral("+")}));
    EXPECT_TRUE(knoepfe(hr + 4).isEmpty());
}

TEST_F(RechtsAufbau, CheckBoxCaptionStandsApartOnlyInTwoSchemes)
{
    for (int schema : {0, 1, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "scheme " << schema);
        // The scheme is set before Clear, so that frames and controls are both made under it. It
        // is a global setting, which is why the standard scheme is put back after the loop.
        oSetups->Layout.FarbschemaIntern = enumFarbschema(schema);
        // Clearing starts the numbering afresh, so the check box has tag 2 in each round.
        pane.Clear();
        bool b = false;
        pane.AddStdCheckbox(QStringLiteral("Rahmen"), &b, {}, false, eRechtsCtrlEinstellungenMitte,
                            0);
        pane.Aufbau(-1, nullptr, false);
        auto *cb = qobject_cast<QCheckBox *>(mitTag("QCheckBox", 2));
        ASSERT_NE(cb, nullptr);
        auto *panel = qobject_cast<TGridZeilePanel *>(cb->parentWidget());
        ASSERT_NE(panel, nullptr);
        // In schemes 0 and 3 the caption is a label in a column of its own and the box has no
        // text. In 1 and 5 the box shows it itself and the row has one column.
        const bool getrennt = schema == 0 || schema == 3;
        EXPECT_EQ(cb->text().isEmpty(), getrennt);
        EXPECT_EQ(panel->Spalten().size(), getrennt ? 2 : 1);
        EXPECT_EQ(panel->findChildren<QLabel *>().size(), getrennt ? 1 : 0);
    }
    oSetups->Layout.FarbschemaIntern = eFarbschemaStd;
}

TEST_F(RechtsAufbau, GroupButtonExtrasAndCaptionMarkup)
{
    bool z = false;
    // Added as a bare button entry with no group behind it, because the add method for groups
    // offers no way here to set the extra text that makes the button bold.
    element(eRechtsCtrlPanel, QStringLiteral("Fett"), QStringLiteral("1"), eRechtsCtrlGruppeBtn);
    pane.AddStdGruppe(QStringLiteral("Schalter"), QString(), true, {}, QStringLiteral("Tipp"),
                      eRechtsCtrlSwitch, &z, {});
    // The value is the index of the button and not of the marker behind it: plus 1 it gives the
    // button's tag below.
    const int schalter = pane.GetLastID();
    // Each group is closed before the next one starts. Otherwise the next button would lie inside
    // this group, and the main run would not build it.
    pane.AddStdEndGruppe();
    pane.AddStdGruppe(QStringLiteral("<b>Titel: Teil</b> Beschreibung"), QString(), false, {},
                      QStringLiteral("Hinweis"), eRechtsCtrlCheckbox, &z, {});
    const int zwei = pane.GetLastID();
    pane.AddStdEndGruppe();
    pane.AddStdGruppe(QStringLiteral("vor <b>fett</b> nach"), QString(), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});
    const int drei = pane.GetLastID();
    pane.AddStdEndGruppe();
    pane.Aufbau(-1, nullptr, false);

    auto *eins = mitTag("TGruppeBtnPanel", 2);
    ASSERT_NE(eins, nullptr);
    EXPECT_TRUE(eins->font().bold());
    // A button without an additional field type gets no switch, here shown for the bare one.
    EXPECT_EQ(eins->findChild<TToggleSwitch *>(), nullptr);
    auto *mitSchalter = mitTag("TGruppeBtnPanel", schalter + 1);
    ASSERT_NE(mitSchalter, nullptr);
    EXPECT_FALSE(mitSchalter->font().bold()) << "bold only for a Zusatz of exactly 1";
    auto *sw = mitSchalter->findChild<TToggleSwitch *>();
    ASSERT_NE(sw, nullptr);
    // The switch has a text for the on state only, so nothing stands beside it while it is off.
    EXPECT_EQ(sw->StateCaptionOn, QStringLiteral("Ein"));
    EXPECT_TRUE(sw->StateCaptionOff.isEmpty());
    EXPECT_EQ(mitSchalter->findChild<QCheckBox *>(), nullptr);

    auto *b2 = mitTag("TGruppeBtnPanel", zwei + 1);
    ASSERT_NE(b2, nullptr);
    EXPECT_FALSE(b2->font().bold());
    auto *cb = b2->findChild<QCheckBox *>();
    ASSERT_NE(cb, nullptr);
    // The hint given for the group ends up on the check box.
    EXPECT_EQ(cb->toolTip(), QStringLiteral("Hinweis"));
    QStringList texte;
    for (auto *l : b2->findChildren<TVarLabel *>())
        texte << l->text();
    // The bold part becomes the title and loses its colon, the rest behind it becomes the
    // description; the blank between them goes.
    EXPECT_EQ(texte, (QStringList{QStringLiteral("Titel Teil"), QStringLiteral("Beschreibung")}));
    auto *titel = b2->findChild<TVarLabel *>(QStringLiteral("Caption"));
    auto *beschr = b2->findChild<TVarLabel *>(QStringLiteral("CaptionNach"));
    ASSERT_TRUE(titel && beschr);
    EXPECT_TRUE(titel->font().bold());
    // Title and description differ in size as well as in weight, which is why they need two
    // labels.
    EXPECT_GT(titel->font().pointSize(), beschr->font().pointSize());

    auto *b3 = mitTag("TGruppeBtnPanel", drei + 1);
    ASSERT_NE(b3, nullptr);
    texte.clear();
    for (auto *l : b3->findChildren<TVarLabel *>())
        texte << l->text();
    // With text before the bold part there are three labels, and the bold one is then called
    // CaptionFett. In the button above, which starts bold, the title itself is Caption.
    EXPECT_EQ(texte,
              (QStringList{QStringLiteral("vor"), QStringLiteral("fett"), QStringLiteral("nach")}));
    EXPECT_TRUE(b3->findChild<TVarLabel *>(QStringLiteral("CaptionFett"))->font().bold());
    EXPECT_TRUE(b3->findChild<TVarLabel *>(QStringLiteral("CaptionNach"))->wordWrap());
}

TEST_F(RechtsAufbau, ChapterArrowAndGreyStatusCaption)
{
    struct Fall
    {
        bool auf;
        bool einstellungen;
        enumRechtsCtrlFeldTyp zusatzfeld;
        const char *bild;
    };
    // Without settings the picture shows the state: up for an open chapter, down for a closed one.
    // With settings it is a gear, light grey beside a switch or check box, middle grey beside a
    // colour field.
    const Fall faelle[] = {
        {true, false, eRechtsCtrlFeldtypNone, "pfeil_nav_oben_dgrau"},
        {false, false, eRechtsCtrlFeldtypNone, "pfeil_nav_unten_dgrau"},
        {false, true, eRechtsCtrlSwitch, "Zahnrad_hellgrau"},
        {false, true, eRechtsCtrlCheckbox, "Zahnrad_hellgrau"},
        {false, true, eRechtsCtrlFarbfeld, "Zahnrad_mittelgrau"},
    };
    bool v = false;
    for (const Fall &f : faelle)
        pane.AddStdKapitel(QStringLiteral("<b>eingestellt:</b> Farbe"), f.einstellungen, QString(),
                           f.zusatzfeld, &v, {}, eRechtsCtrlEinstellungenMitte, f.auf);
    pane.Aufbau(-1, nullptr, false);
    for (int n = 0; n < int(std::size(faelle)); ++n) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        auto *btn = mitTag("TKapitelBtnPanel", 2 * n + 3);
        ASSERT_NE(btn, nullptr);
        auto *pfeil = btn->findChild<TqvVirtButton *>(QStringLiteral("Pfeil"));
        ASSERT_NE(pfeil, nullptr);
        EXPECT_EQ(pfeil->ImgName(), QString::fromLatin1(faelle[n].bild));
        auto *grau = btn->findChild<TVarLabel *>(QStringLiteral("Caption"));
        // Unlike the title of a group button, this caption keeps its colon.
        EXPECT_EQ(grau->text(), QStringLiteral("eingestellt:"));
        // The expected grey goes through the same colour switch as the control's, so the check
        // holds whatever the current scheme makes of 0x999999.
        EXPECT_EQ(grau->property("Schriftfarbe").toUInt(),
                  oLayoutBasis().ColorSwitch_gc(0x999999, QStringLiteral("Panel"),
                                                QStringLiteral("Text")));
    }
}

TEST_F(RechtsAufbau, DoubleListsAndTheirTimer)
{
    // The extra text "1" puts the category group on the source side; the second element further
    // down has none and gets a plain source list.
    element(eRechtsCtrlDoppelListBox, QString(), QStringLiteral("1")); // 1
    pane.Aufbau(-1, nullptr, false);
    auto *gruppe = qobject_cast<TCategoryPanelGroup *>(mitTag("TCategoryPanelGroup", 2));
    ASSERT_NE(gruppe, nullptr);
    const auto panels = gruppe->Panels();
    // Asserted before the loop, which would otherwise pass without a single panel.
    ASSERT_EQ(panels.size(), 10);
    QSet<QListWidget *> listen;
    for (TCategoryPanel *p : panels) {
        EXPECT_TRUE(p->Collapsed);
        ASSERT_NE(p->Liste(), nullptr);
        listen.insert(p->Liste());
    }
    // A set drops repeats, so 10 entries prove that no two panels share a list.
    EXPECT_EQ(listen.size(), 10);
    auto *zeile1 = gruppe->parentWidget();
    auto *add1 = zeile1->findChild<QPushButton *>(QStringLiteral("Uebernehmen"));
    ASSERT_NE(add1, nullptr);
    EXPECT_EQ(add1->property("OnExit").toString(), QStringLiteral("QuelleGruppeOnExit"));
    // A QPointer turns null when its timer is destroyed, which makes the later check possible
    // without touching a dead object.
    QPointer<QTimer> ersterTimer = pane.timerDoppelListbox;
    ASSERT_TRUE(ersterTimer);
    // Building sets the interval but does not start the timer.
    EXPECT_FALSE(ersterTimer->isActive());
    EXPECT_EQ(ersterTimer->interval(), 200);

    element(eRechtsCtrlDoppelListBox, QString(), QString()); // 2
    // The first element is already built, so this run adds just the second. The pane has a single
    // timer pointer and a single pointer to the target list, and both now belong to the newer
    // element.
    pane.Aufbau(-1, nullptr, false);
    // No event loop runs between the build and this line, so the old timer has to be deleted
    // directly.
    EXPECT_FALSE(ersterTimer) << "the first list's timer is freed";
    ASSERT_TRUE(pane.timerDoppelListbox);
    auto *ziel = pane.DoppelListboxRechts.data();
    ASSERT_NE(ziel, nullptr);
    EXPECT_EQ(ziel->property("Tag").toInt(), 3);
    auto *zeile = qobject_cast<TGridZeilePanel *>(ziel->parentWidget());
    ASSERT_NE(zeile, nullptr);
    auto *quelle = zeile->findChild<QListWidget *>(QStringLiteral("Quellliste"));
    ASSERT_NE(quelle, nullptr);
    EXPECT_EQ(quelle->property("OnDrawItem").toString(), QStringLiteral("GruppenFeldOnDrawItem"));
    EXPECT_EQ(ziel->property("OnDrawItem").toString(), QStringLiteral("GruppenFeldOnDrawItem2"));
    // Both lists must use the same row height, or their entries would not line up. It is 1.3 times
    // the font height, rounded: a height of 20 would give 26.
    EXPECT_EQ(quelle->property("ItemHeight").toInt(), ziel->property("ItemHeight").toInt());
    const int zielHoehe = ziel->fontMetrics().height();
    EXPECT_EQ(quelle->property("ItemHeight").toInt(), qRound(zielHoehe * 1.3));
    // Nothing is selected after the build, and the buttons start out disabled.
    for (auto *b : zeile->findChildren<QAbstractButton *>())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Also guards the loop above, which would pass on an empty list.
    EXPECT_EQ(zeile->findChildren<QAbstractButton *>().size(), 4);
}

TEST_F(RechtsAufbau, SearchRowButtonIsCentredAndNightPictureWhite)
{
    for (int schema : {0, 5}) {
        oSetups->Layout.FarbschemaIntern = enumFarbschema(schema);
        pane.Clear();
        QString suche;
        pane.AddStdSuche(QStringLiteral("Suchen"), &suche, {}, eRechtsCtrlEinstellungenMitte);
        pane.Aufbau(-1, nullptr, false);
        auto *b = pane.Form_ScrollboxRechtsEinstellungenBox->findChild<QPushButton *>(
            QStringLiteral("LetzteEinstellungen"));
        ASSERT_NE(b, nullptr);
        auto *zeile = qobject_cast<TGridZeilePanel *>(b->parentWidget());
        ASSERT_NE(zeile, nullptr);
        QWidget *such = zeile->Zelle(0, 0);
        ASSERT_NE(such, nullptr);
        // The button is centred by hand through its top edge, half of the height left over: 30 for
        // the field and 24 for the button would give 3.
        EXPECT_EQ(b->property("Top").toInt(), (such->height() - b->height()) / 2);
        // The row takes its height from the search field; a taller row would put the button off
        // centre against the field.
        EXPECT_EQ(zeile->height(), such->height());
        // Scheme 5 needs the white picture, scheme 0 the dark grey one.
        EXPECT_EQ(b->property("ImageName").toString(),
                  schema == 5 ? QStringLiteral("Rechts_letzteEinstellungen_weiss")
                              : QStringLiteral("Rechts_letzteEinstellungen_dgrau"));
    }
    oSetups->Layout.FarbschemaIntern = eFarbschemaStd;
}

TEST_F(RechtsAufbau, WindowPartitionHasSevenTilesInOrder)
{
    for (int schema : {0, 5}) {
        SCOPED_TRACE(testing::Message() << "scheme " << schema);
        oSetups->Layout.FarbschemaIntern = enumFarbschema(schema);
        // Removes the panel of the round before, so that value(0) below finds the one built under
        // the current scheme.
        pane.Clear();
        pane.AddQSOFensteraufteilung({}, 0, 0, nullptr, {});
        pane.Aufbau(-1, nullptr, false);
        // value(0) gives nullptr for an empty list, so a missing panel fails at the assertion and
        // does not crash.
        auto *p = alle<TFensteraufteilungPanel>().value(0);
        ASSERT_NE(p, nullptr);
        auto *innen = p->findChild<TqvPaintPanel *>(QStringLiteral("Innen"));
        ASSERT_NE(innen, nullptr);
        QList<int> tags;
        for (QWidget *k : innen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const int t = k->property("Tag").toInt();
            tags << t;
            int labels = 0;
            // An image that turns up among the labels is not counted, so the sum covers the text
            // labels alone.
            for (QLabel *l : k->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                labels += qobject_cast<TImage *>(l) ? 0 : 1;
            if (t == -11) {
                EXPECT_NE(k->findChild<TImage *>(), nullptr);
            }
            // Tiles -11 and -21 carry no text; the other five have three labels each.
            EXPECT_EQ(labels, t == -11 || t == -21 ? 0 : 3) << t;
        }
        EXPECT_EQ(tags, (QList<int>{-11, -12, -13, -21, -22, -23, -24}));
        // Index 4 is tile -22 in the order checked just above.
        QWidget *k22 = innen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)[4];
        // In scheme 5 the grey is passed through the percentage function with -50; scheme 0 uses
        // it unchanged.
        const uint32_t soll =
            schema == 5 ? ToGrafik::GetColorProzent_gc(0x02CACACA, -50) : 0x02CACACAu;
        EXPECT_EQ(k22->property("Color").toUInt(), soll);
    }
    oSetups->Layout.FarbschemaIntern = eFarbschemaStd;
}

TEST_F(RechtsAufbau, ControlListNameAndDrawingHandler)
{
    QString elemente;
    pane.AddStdControlList(&elemente, 3, {}, eRechtsCtrlEinstellungenMitte);
    element(eRechtsCtrlControlList, QString(), QStringLiteral("x"));
    pane.Aufbau(-1, nullptr, false);
    int gezeichnet = 0, liste = 0;
    // The handler is entered after the build, so it must be looked up by name at the moment of
    // drawing. A copy taken during Aufbau would miss it.
    pane.Handler[QStringLiteral("ControlListBeforeDrawItem")] = [&](QObject *o) {
        ++gezeichnet;
        liste = o->property("Liste").toInt();
    };
    // The object name is a fixed stem with the list's number or extra text behind it, here 3 and
    // x.
    auto *drei = pane.Form_ScrollboxRechtsEinstellungenBox->findChild<TControlList *>(
        QStringLiteral("RechtsCtrlCtrlList3"));
    auto *x = pane.Form_ScrollboxRechtsEinstellungenBox->findChild<TControlList *>(
        QStringLiteral("RechtsCtrlCtrlListx"));
    ASSERT_TRUE(drei && x);
    ASSERT_TRUE(drei->OnBeforeDrawItem);
    // "x" is no number, so this list gets no drawing callback. Code that calls the callback has to
    // test it first.
    EXPECT_FALSE(x->OnBeforeDrawItem);
    drei->OnBeforeDrawItem(0);
    EXPECT_EQ(gezeichnet, 1);
    // The handler learns from the Liste property of the object it is given which list is being
    // drawn.
    EXPECT_EQ(liste, 3);
    EXPECT_EQ(drei->ItemHeight, 50);
    EXPECT_EQ(x->Vorlage()->findChildren<QLabel *>().size(), 2);
}

TEST_F(RechtsAufbau, ButtonsCallTheirHandlerByName)
{
    pane.AddStdGruppe(QStringLiteral("G"), QString(), false, {}, QString(), eRechtsCtrlFeldtypNone,
                      nullptr, {});
    pane.AddStdEndGruppe();
    int klicks = 0;
    QObject *von = nullptr;
    pane.Handler[QStringLiteral("GruppenSchalterOnClick")] = [&](QObject *o) {
        ++klicks;
        von = o;
    };
    pane.Aufbau(-1, nullptr, false);
    auto *btn = qobject_cast<TqvVirtButton *>(
        mitTag("TGruppeBtnPanel", 2)->findChild<TqvVirtButton *>(QStringLiteral("Pfeil")));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->property("OnClick").toString(), QStringLiteral("GruppenSchalterOnClick"));
    // A release of the left button inside the control is enough for a click; no press is sent
    // before it.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the counter can be read on the next line without an event
    // loop.
    QCoreApplication::sendEvent(btn, &e);
    EXPECT_EQ(klicks, 1);
    // The handler gets the control that was clicked, not the panel around it, and can read the tag
    // from it.
    EXPECT_EQ(von, btn);
}

TEST_F(RechtsAufbau, EveryFieldKindHangsItsControlIntoTheStack)
{
    struct Fall
    {
        enumRechtsCtrlFeldTyp typ;
        const char *klasse; // of the control hung into the stack
    };
    const Fall faelle[] = {
        {eRechtsCtrlCheckbox, "TGridCheckPanel"},
        {eRechtsCtrlChecklistBox, "TqvCheckListBox"},
        {eRechtsCtrlRadiobutton, "TGridCheckPanel"},
        {eRechtsCtrlRadiogroup, "TRadioGroup"},
        {eRechtsCtrlEdit, "QLineEdit"},
        {eRechtsCtrlLabelEdit, "TGridZeilePanel"},
        {eRechtsCtrlMemo, "QPlainTextEdit"},
        {eRechtsCtrlLabel, "QLabel"},
        {eRechtsCtrlSwitch, "TToggleSwitch"},
        {eRechtsCtrlLabelSwitch, "TGridZeilePanel"},
        {eRechtsCtrlComboedit, "QComboBox"},
        {eRechtsCtrlLabelComboedit, "TGridZeilePanel"},
        {eRechtsCtrlComboauswahl, "QComboBox"},
        {eRechtsCtrlLabelComboauswahl, "TGridZeilePanel"},
        {eRechtsCtrlLabelCheckbox, "TGridZeilePanel"},
        {eRechtsCtrlDatum, "TqvDatum"},
        {eRechtsCtrlLabelDatum, "TGridZeilePanel"},
        {eRechtsCtrlBtn, "QPushButton"},
        {eRechtsCtrlLink, "QLabel"},
        {eRechtsCtrlFarbfeld, "TGridZeilePanel"},
        {eRechtsCtrlSchriftfeld, "TGridZeilePanel"},
        {eRechtsCtrlLabelChecklistBox, "TGridZeilePanel"},
        {eRechtsCtrlDoppelListBox, "TGridZeilePanel"},
        {eRechtsCtrlEditgrid, "QTableWidget"},
        {eRechtsCtrlLabelListBox, "TGridZeilePanel"},
        {eRechtsCtrlChecklistGrid, "TqvCheckListBox"},
        {eRechtsCtrlLabelRadiogroup, "TGridZeilePanel"},
        {eRechtsCtrlImage, "TImage"},
        {eRechtsCtrlVirtImage, "TVirtualImage"},
        {eRechtsCtrlQSOFensteraufteilung, "TFensteraufteilungPanel"},
        {eRechtsCtrlControlList, "TControlList"},
        {eRechtsCtrlListBox, "QListWidget"},
        {eRechtsCtrlSucheEdit, "TGridZeilePanel"},
    };
    // The caption "a,b" serves two purposes: it is the text of most kinds and the item list of the
    // list box checked at the end.
    for (const Fall &f : faelle)
        element(f.typ, QStringLiteral("a,b"), QString());
    // Stands last so that it does not shift the tags of the kinds before it.
    element(eRechtsCtrlFeldtypNone, QStringLiteral("nichts"), QString());
    pane.Aufbau(-1, nullptr, false);
    // Only direct children are searched, as some of the rows and groups may hold stacks of their
    // own.
    auto *stapel = pane.erstgruppe[size_t(eRechtsCtrlEinstellungenMitte)]->findChild<TStackPanel *>(
        QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(stapel, nullptr);
    QList<QWidget *> kinder;
    // Taken from the layout and not from the child list, so this is the order in which the
    // controls appear in the pane.
    for (int n = 0; n < stapel->layout()->count(); ++n)
        kinder << stapel->layout()->itemAt(n)->widget();
    // Has to stop the test, because the loop below uses the same index for both lists.
    ASSERT_EQ(kinder.size(), int(std::size(faelle))) << "the empty kind builds nothing";
    for (int n = 0; n < kinder.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "kind " << int(faelle[n].typ));
        EXPECT_TRUE(kinder[n]->inherits(faelle[n].klasse)) << kinder[n]->metaObject()->className();
        // The outermost control carries the tag even where the real field sits inside a row: child
        // n belongs to index n + 1, tag n + 2.
        EXPECT_EQ(kinder[n]->property("Tag").toInt(), n + 2);
        EXPECT_FALSE(kinder[n]->isHidden());
        EXPECT_TRUE(pane.arr[n + 1].Erstellt);
    }
    // In a labelled row the caption label leads to the field control, which carries the tag.
    auto *zeile = qobject_cast<TGridZeilePanel *>(kinder[5]);
    auto *label = zeile->findChild<QLabel *>(QStringLiteral("Beschriftung"));
    ASSERT_NE(label, nullptr);
    // Position 5 is the labelled edit, so row and field share tag 7. A search by tag therefore has
    // to name the class as well.
    ASSERT_NE(qobject_cast<QLineEdit *>(label->buddy()), nullptr);
    EXPECT_EQ(label->buddy()->property("Tag").toInt(), 7);
    EXPECT_FALSE(label->buddy()->isHidden());
    // The list box takes its items from the caption as comma text.
    EXPECT_EQ(qobject_cast<QListWidget *>(kinder[31])->count(), 2);
}

TEST_F(RechtsAufbau, LabelledRowWithPictureInfoAndLinkGear)
{
    QString text;
    pane.AddStdEdit(QStringLiteral("Name"), &text, {}, false, false, eRechtsCtrlEinstellungenMitte);
    // The extras are written into the stored element before Aufbau reads it. The reference is good
    // only until the next element is added, since the list may then move its entries.
    TRechtsCtrlRec &r = pane.arr.last();
    r.Imagename_inaktiv = QStringLiteral("bild_dgrau");
    r.Infotext = QStringLiteral("Erklärung");
    // No element 4 exists in this list; a value other than the default is enough for the gear to
    // appear in the row.
    r.MitGruppenschalter_ID = 4;
    const int id = pane.GetLastID();
    pane.Aufbau(-1, nullptr, false);
    auto *zeile = qobject_cast<TGridZeilePanel *>(mitTag("TGridZeilePanel", id + 1));
    ASSERT_NE(zeile, nullptr);
    // Picture, caption, info, field, gear.
    ASSERT_EQ(zeile->Spalten().size(), 5);
    // The picture's column has a fixed width, while the caption's column is given as 100.
    EXPECT_TRUE(zeile->Spalten()[0].absolut);
    EXPECT_EQ(zeile->Spalten()[1].wert, 100);
    EXPECT_NE(qobject_cast<TVirtualImage *>(zeile->Zelle(0, 0)), nullptr);
    auto *info = qobject_cast<TVirtualImage *>(zeile->Zelle(0, 2));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->toolTip(), QStringLiteral("Erklärung"));
    EXPECT_EQ(info->ImageName, QStringLiteral("rechtsinfo_dgrau"));
    // Picture and info symbol push the field from the second column to the fourth. Code that
    // fetches the field by a fixed column would get the wrong control.
    EXPECT_NE(qobject_cast<QLineEdit *>(zeile->Zelle(0, 3)), nullptr);
    auto *gear = qobject_cast<TqvPaintPanel *>(zeile->Zelle(0, 4));
    ASSERT_NE(gear, nullptr);
    // The click name sits on the panel around the gear, so the area beside the small picture
    // reacts as well.
    EXPECT_EQ(gear->property("OnClick").toString(), QStringLiteral("VerknuepfungOnClick"));
    EXPECT_EQ(zeile->Spalten()[4].wert, 73) << "wider beside a picture";
    auto *rad = gear->findChild<TqvVirtButton *>();
    ASSERT_NE(rad, nullptr);
    EXPECT_EQ(rad->ImgName(), QStringLiteral("Zahnrad_hellgrau"));
}

TEST_F(RechtsAufbau, TextRolesShapeTheirLabels)
{
    pane.AddStdInternLink(QStringLiteral("Punkt"), {}, QStringLiteral("Punkt"),
                          eRechtsCtrlEinstellungenMitte);
    const int punkt = pane.GetLastID();
    pane.AddStdBedeutend(QStringLiteral("Wichtig"), eRechtsCtrlEinstellungenMitte);
    const int wichtig = pane.GetLastID();
    pane.AddStdGruppeLink(QStringLiteral("Weiter"), QString(), true, {});
    const int link = pane.GetLastID();
    pane.AddStdEndGruppe();
    pane.Aufbau(-1, nullptr, false);
    auto *p = qobject_cast<QLabel *>(mitTag("QLabel", punkt + 1));
    ASSERT_NE(p, nullptr);
    // The bullet is part of the label's text. Code that compares the text with the caption has to
    // allow for these two characters.
    EXPECT_TRUE(p->text().startsWith(QStringLiteral("◦ ")));
    EXPECT_FALSE(p->font().underline());
    EXPECT_EQ(p->property("OnMouseEnter").toString(), QStringLiteral("InternLinkOnMouseEnter"));
    auto *w = qobject_cast<QLabel *>(mitTag("QLabel", wichtig + 1));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->font().bold());
    auto *g = qobject_cast<QLabel *>(mitTag("QLabel", link + 1));
    ASSERT_NE(g, nullptr);
    // A group link is a label but names the same handler as the arrow of a group button, so both
    // open their group the same way.
    EXPECT_EQ(g->property("OnClick").toString(), QStringLiteral("GruppenSchalterOnClick"));
    EXPECT_EQ(g->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// Written without the fixture, because the pane has to be destroyed while the form lives on, and
// the fixture would take down both together.
TEST(RechtsAufbauLeben, ControlsOutlivingThePaneCallNothing)
{
    MitSetups setups;
    auto an = qdrechts::LayoutErlaubt().scoped([] { return true; });
    Form form;
    form.resize(1000, 800);
    auto pane = std::make_unique<TRechtsCtrlInterface>(&form);
    pane->Show(false, false);
    pane->AddStdGruppe(QStringLiteral("G"), QString(), false, {}, QString(), eRechtsCtrlFeldtypNone,
                       nullptr, {});
    pane->AddStdEndGruppe();
    int klicks = 0;
    pane->Handler[QStringLiteral("GruppenSchalterOnClick")] = [&](QObject *) { ++klicks; };
    pane->Aufbau(-1, nullptr, false);
    // The click goes to the caption and not to the arrow, and it still has to reach the group's
    // handler. The QPointer shows later whether the label survived the pane.
    QPointer<QWidget> btn =
        form.findChild<TGruppeBtnPanel *>()->findChild<TVarLabel *>(QStringLiteral("Caption"));
    ASSERT_TRUE(btn);
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(btn, &e);
    EXPECT_EQ(klicks, 1);
    // Takes the handler table with it. The controls stay, so their callbacks must notice that the
    // pane is gone before they look anything up.
    pane.reset();
    ASSERT_TRUE(btn) << "the controls belong to the form";
    QCoreApplication::sendEvent(btn, &e);
    // Leaving the control runs through the hover handling, a second path from the control back
    // into the pane.
    QEvent weg(QEvent::Leave);
    QCoreApplication::sendEvent(btn, &weg);
    // Still the one click from before: neither event called a handler after the pane was
    // destroyed.
    EXPECT_EQ(klicks, 1);
}

} // namespace rechtsaufbau_test
