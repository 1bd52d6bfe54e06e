// The label list view with thumbnails and the label tree.
#include "entwurf_fixture.h"

#include "base/BaseHooks.h"
#include "label/manage/LabelListeAnsicht.h"

#include <QListWidget>
#include <QTreeWidget>

namespace labellisteansicht_test {

using namespace qdlabel;

namespace {

// Stores a few labels through the fixture, lets the list view, the thumbnail routine and the tree
// routine work on them, and compares what the Qt widgets or the image then hold. Labels have to be
// stored before a fill call, since that call is what reads them. labelMit does the storing, and
// texte reads a list back for comparison. The fixture brings a label of its own, "Karte" in group
// "Test", which turns up in the expected lists although no test adds it. The thumbnail test needs
// neither fixture nor database.
class LabelAnsichtTest : public qdtest::EntwurfTest
{
protected:
    // A label of the given kind bound to a logbook file.
    void labelMit(const QString &g, const QString &n, const QString &karte, uint8_t email,
                  const QString &datei = QStringLiteral("Mein Log.adi"))
    {
        auto l = neuesLabel(g, n);
        l->set_Karte(karte);
        l->setEMailTyp(email);
        TLLogbuch LL;
        // The logbook record is read, altered in two fields and set again, so its other fields
        // stay as neuesLabel left them.
        l->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
        LL.ImportDatei.setStr(datei);
        l->setLL(LL);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(l->Change(eDBChangeStd));
    }

    // Returns the texts in row order, so a comparison checks the sorting too.
    static QStringList texte(const QListWidget &w)
    {
        QStringList t;
        for (int i = 0; i < w.count(); ++i)
            t << w.item(i)->text();
        return t;
    }
};

TEST(LabelVorschaubild, ScalesByTheLargerRatioAndPlacesByView)
{
    // 200 x 100 into 100 x 100 gives the ratios 2 and 1; dividing by the larger makes the picture
    // 100 x 50, so nothing is cut off.
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::red);
    const QColor grund(Qt::green);
    // Icon view: centred both ways.
    QImage v = TLabelFkt::Vorschaubild(bild, QSize(100, 100), true, grund);
    // The result has the full requested size. Centred, the 50 picture rows run from 25 to 74, and
    // both of these edge rows carry the frame.
    ASSERT_EQ(v.size(), QSize(100, 100));
    EXPECT_EQ(v.pixelColor(50, 10), grund);             // above the picture
    EXPECT_EQ(v.pixelColor(50, 25), QColor(Qt::black)); // its frame
    EXPECT_EQ(v.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(v.pixelColor(50, 74), QColor(Qt::black));
    EXPECT_EQ(v.pixelColor(50, 80), grund);
    // Other views: at the top.
    v = TLabelFkt::Vorschaubild(bild, QSize(100, 100), false, grund);
    // Now the picture covers rows 0 to 49, so row 25 is inside it and row 60 is background.
    EXPECT_EQ(v.pixelColor(50, 0), QColor(Qt::black));
    EXPECT_EQ(v.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(v.pixelColor(50, 60), grund);
    // A tall picture is centred horizontally.
    QImage hoch(50, 200, QImage::Format_RGB32);
    // 50 x 200 shrinks by 2 to 25 x 100, which leaves more than 30 background columns on either
    // side.
    hoch.fill(Qt::red);
    v = TLabelFkt::Vorschaubild(hoch, QSize(100, 100), false, grund);
    EXPECT_EQ(v.pixelColor(10, 50), grund);
    EXPECT_EQ(v.pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(LabelAnsichtTest, ListViewListsFiltersAndSelects)
{
    labelMit(QStringLiteral("Std"), QStringLiteral("QSL"), LabelKey("QSL", "QSL 1"), 0);
    labelMit(QStringLiteral("Std"), QStringLiteral("Mail"), QString(), 3);
    // Differs from "QSL" only in its name, yet is missing from the list below, while "Leere Karte"
    // is listed.
    labelMit(QStringLiteral("Std"), QStringLiteral("Karte leer 1"), LabelKey("QSL", "QSL 1"), 0);
    labelMit(QStringLiteral("Std"), QStringLiteral("Leere Karte"), LabelKey("QSL", "QSL 1"), 3);

    QListWidget w;
    EXPECT_FALSE(qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, false, false));
    EXPECT_EQ(w.count(), 0); // a hidden list is left alone
    w.show();
    ASSERT_TRUE(qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, false, false));
    // The items show the file name without its blank: "Mein Log.adi" becomes "MeinLog.adi".
    EXPECT_EQ(texte(w),
              (QStringList{"Leere Karte [Gruppe:Std] Log:MeinLog.adi",
                           "Mail [Gruppe:Std] Log:MeinLog.adi", "QSL [Gruppe:Std] Log:MeinLog.adi",
                           "Karte [Gruppe:Test] Log:"}));
    EXPECT_EQ(w.currentItem()->text().left(3), QStringLiteral("QSL"));
    // The e-mail picture has a size of its own; the card is in no table and cannot be drawn,
    // but keeps its item.
    EXPECT_FALSE(w.item(1)->icon().isNull());
    EXPECT_TRUE(w.item(2)->icon().isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());

    // E-mail only: the card with an e-mail kind stays, the plain card goes.
    EXPECT_FALSE(qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, false, true));
    EXPECT_EQ(texte(w), (QStringList{"Leere Karte [Gruppe:Std] Log:MeinLog.adi",
                                     "Mail [Gruppe:Std] Log:MeinLog.adi"}));
    // No label passes this filter, and the rows of the call before must be gone as well.
    EXPECT_FALSE(qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, true, false));
    EXPECT_EQ(w.count(), 0);
}

TEST_F(LabelAnsichtTest, ListViewSwitchesTheMonitorsDisplayOffWhileItFills)
{
    labelMit(QStringLiteral("Std"), QStringLiteral("QSL"), LabelKey("QSL", "QSL 1"), 0);
    labelMit(QStringLiteral("Std"), QStringLiteral("Mail"), QString(), 3);
    QStringList ablauf;
    bool anzeige = true;
    const auto schalter = qdbase::SQLMonitorAnzeige().scoped([&](bool an) {
        ablauf << (an ? QStringLiteral("an") : QStringLiteral("aus"));
        return std::exchange(anzeige, an);
    });
    QListWidget w;
    w.show();
    qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, false, false);
    EXPECT_EQ(ablauf, (QStringList{"aus", "an"}));
    EXPECT_TRUE(anzeige) << "the state before comes back";
    EXPECT_EQ(w.count(), 3);
    // A display that was off stays off.
    ablauf.clear();
    // Switching on unconditionally at the end would give "aus", "an" here.
    anzeige = false;
    qdlabel::UpdateListViewLabel("Std", "QSL", &w, false, false, false);
    EXPECT_EQ(ablauf, (QStringList{"aus", "aus"}));
    EXPECT_FALSE(anzeige);
}

TEST_F(LabelAnsichtTest, TreeGroupsDesignsAndSelectsByName)
{
    labelMit(QStringLiteral("B"), QStringLiteral("Zwei"), QString(), 2);
    labelMit(QStringLiteral("B"), QStringLiteral("Drei"), LabelKey("QSL", "QSL 1"), 0);
    {
        // A continuation row of "Drei"; the tree must not show it as a third entry of group B.
        TdbProject fort(eProjectLabel, 0, eTreiberSQLite);
        fort.Clear();
        fort.setGruppe(QStringLiteral("B"));
        fort.setName(QStringLiteral("Drei"));
        fort.setlfdNummer(1);
        ASSERT_TRUE(fort.Add());
    }
    QTreeWidget t;
    bool update = false;
    qdlabel::UpdateLabels(&t, update, false);
    EXPECT_TRUE(update);
    ASSERT_EQ(t.topLevelItemCount(), 2);
    EXPECT_EQ(t.topLevelItem(0)->text(0), QStringLiteral("B"));
    ASSERT_EQ(t.topLevelItem(0)->childCount(), 2);
    // "Drei" comes first although "Zwei" was stored earlier. The text is one line with padded
    // columns, and the file name keeps its blank here.
    EXPECT_EQ(t.topLevelItem(0)->child(0)->text(0),
              QStringLiteral("Drei                 ADIF            Mein Log.adi"));
    EXPECT_EQ(t.topLevelItem(1)->text(0), QStringLiteral("Test"));

    qdlabel::UpdateLabels(&t, update, true);
    ASSERT_EQ(t.topLevelItemCount(), 1);
    EXPECT_EQ(t.topLevelItem(0)->childCount(), 1);

    // The full tree is needed again, as the filtered one held a single design.
    qdlabel::UpdateLabels(&t, update, false);
    qdlabel::SetMarke(QStringLiteral("B"), QStringLiteral("Zwei"), &t, label.get());
    ASSERT_TRUE(t.currentItem());
    // The blank after the name belongs to the column padding and rules out a longer name that
    // begins with "Zwei".
    EXPECT_TRUE(t.currentItem()->text(0).startsWith(QStringLiteral("Zwei ")));
    EXPECT_TRUE(t.topLevelItem(0)->isExpanded());
    EXPECT_EQ(label->Name(), QStringLiteral("Zwei"));
    // An unknown name must not leave the previously selected label in the record.
    qdlabel::SetMarke(QStringLiteral("B"), QStringLiteral("Fehlt"), &t, label.get());
    EXPECT_TRUE(label->Name().isEmpty());
}

} // namespace
} // namespace labellisteansicht_test
