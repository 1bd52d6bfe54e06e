#include "base/Seam.h"
#include "base/Sprache.h"
#include "base/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LinksMenue.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct Dpi
{
    explicit Dpi(int32_t dpi) : dpi_(oWinskal().Dpi, [dpi](const TqvForm *) { return dpi; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// Registers a form as the program's main window for the scope.
struct Hauptform
{
    explicit Hauptform(TqvForm *f) { SetHauptwin(nullptr, f); }
    ~Hauptform() { SetHauptwin(nullptr, nullptr); }
};

} // namespace

TEST(LinksMenue, AddStoresTheCleanedCaption)
{
    struct Fall
    {
        const char *ein;
        const char *gespeichert;
    };
    const Fall faelle[] = {
        {"Allgemein:", "Allgemein"},
        {"Daten <b>QSL-Karten</b> und mehr", "QSL-Karten"},
        {"<b>Fett: ja</b>", "Fett ja"},
        {"Laden && Speichern", "Laden & Speichern"},
        {"a:b:c", "abc"},
        {"Ohne", "Ohne"},
    };
    TqvLinksMenue m;
    int nr = 1;
    for (const Fall &f : faelle)
        m.Add(nr++, true, QString::fromUtf8(f.ein), false, QStringLiteral("bild"), false);
    nr = 1;
    for (const Fall &f : faelle) {
        EXPECT_EQ(m.GetCaption_(nr, false), QString::fromUtf8(f.gespeichert)) << f.ein;
        EXPECT_EQ(m.arr[nr - 1].imagenamelinks, QStringLiteral("bild"));
        ++nr;
    }
}

TEST(LinksMenue, CaptionsAreFoundAndChangedBySelectionNumber)
{
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(10, true, QStringLiteral("Eins"));
    m->Add(20, false, QStringLiteral("Zwei"));
    m->Add(30, true, QStringLiteral("Zwei"));
    m->InitLayout(eFarbNrAllg, false, false, nullptr);

    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Zwei")), 30); // the last one
    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Keins")), 0);
    EXPECT_EQ(m->GetCaption_(99, false), QString());
    EXPECT_EQ(m->GetPanel_(10), nullptr); // tree row
    EXPECT_EQ(m->GetPanel_(99), nullptr);

    m->SetCaption_(20, QStringLiteral("Neu"), QStringLiteral("Neu (3)"));
    EXPECT_EQ(m->GetCaption_(20, false), QStringLiteral("Neu"));
    EXPECT_EQ(m->GetCaption_(20, true), QStringLiteral("Neu (3)"));
    EXPECT_EQ(m->FindeCaption_(QStringLiteral("Neu (3)")), 20);
    // The child row of the first main row shows the display caption.
    ASSERT_EQ(m->tv->topLevelItemCount(), 2);
    ASSERT_EQ(m->tv->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(m->tv->topLevelItem(0)->child(0)->text(0), QStringLiteral("Neu (3)"));
}

TEST(LinksMenue, SelectingARowCallsOnAuswahlOnceWithItsNumber)
{
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(7, true, QStringLiteral("A"));
    m->Add(8, true, QStringLiteral("B"));
    m->Add(9, true, QStringLiteral("C"));
    int aufrufe = 0;
    QObject *sender = nullptr;
    m->InitLayout(eFarbNrAllg, false, false, [&](QObject *s) {
        ++aufrufe;
        sender = s;
    });
    m->setAktuell_(8);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(sender, m->tv);
    EXPECT_EQ(m->AuswahlNr_, 8);
    EXPECT_TRUE(m->arr[1].aktuell);
    EXPECT_FALSE(m->arr[0].aktuell);

    m->tv->setCurrentItem(m->tv->topLevelItem(2));
    EXPECT_EQ(aufrufe, 2);
    EXPECT_EQ(m->AuswahlNr_, 9);
    EXPECT_FALSE(m->arr[1].aktuell);
}

TEST(LinksMenue, RowsAreFiftyHighAndBottomEntriesGetPanels)
{
    Dpi d(96);
    TqvForm f;
    auto *m = new TqvLinksMenue(&f);
    m->Add(1, true, QStringLiteral("A"));
    m->Add(2, true, QStringLiteral("B"));
    m->Add(3, true, QStringLiteral("Unten"), false, QString(), true);
    m->InitLayout(eFarbNrAllg, false, false, nullptr);
    EXPECT_EQ(m->tv->topLevelItemCount(), 2);
    EXPECT_EQ(m->tv->height(), 100);
    ASSERT_NE(m->GetPanel_(3), nullptr);
    EXPECT_EQ(m->GetPanel_(3)->height(), 50);

    m->Leere();
    EXPECT_TRUE(m->arr.isEmpty());
    EXPECT_EQ(m->tv->topLevelItemCount(), 0);
}

TEST(LinksMenue, HintAndVisibilityByEntryIndex)
{
    TqvLinksMenue m;
    m.Add(5, true, QStringLiteral("A"));
    m.SetHint(0, QStringLiteral("Tipp"));
    m.SetHint(4, QStringLiteral("weg")); // beyond the count: ignored
    EXPECT_EQ(m.arr[0].hint, QStringLiteral("Tipp"));
    EXPECT_TRUE(m.IsVisible(0));
    EXPECT_TRUE(m.IsVisible(3));
    m.arr[0].nvisible = true;
    EXPECT_FALSE(m.IsVisible(0));
}

TEST(LinksMenue, WidthAtTheFormSizes)
{
    // {narrow, owning form width, main form width, expected width} at 96 dpi
    struct Fall
    {
        bool klein;
        int skal, haupt, breite;
    };
    const Fall faelle[] = {
        {true, 1000, 1000, 230},  {true, 2000, 2000, 230},  {false, 1000, 1000, 270},
        {false, 2000, 2000, 378}, {false, 1000, 2000, 300}, {false, 1800, 1000, 270},
        {false, 1800, 1101, 360}, {false, 1800, 1100, 270},
    };
    const auto eins = [](int32_t v) { return v; };
    for (const Fall &c : faelle)
        EXPECT_EQ(TqvLinksMenue::Breite(c.klein, c.skal, c.haupt, eins), c.breite)
            << c.klein << " " << c.skal << " " << c.haupt;

    // The member takes the owning form and the registered main form at 96 dpi.
    Dpi d(96);
    TqvForm f;
    f.resize(2000, 800);
    Hauptform h(&f);
    auto *m = new TqvLinksMenue(&f);
    m->DoResize();
    EXPECT_EQ(m->width(), 378);
    f.resize(1000, 800);
    m->DoResize();
    EXPECT_EQ(m->width(), 270);
    m->Klein = true;
    m->DoResize();
    EXPECT_EQ(m->width(), 230);
}

TEST(LinksMenue, RowColoursBySelectionHoverSchemeAndQslColours)
{
    TqvLinksMenue::FarbQuellen q;
    q.EingCaptionPanelColor = 0x55BFFF;
    q.QSL0 = 0x112233;
    q.QSL1 = 0x445566;
    q.Hintergrund = 0x804020;
    q.MenueColor = 0xBEBDBB;
    const uint32_t heller = ToGrafik::GetColorProzent_gc(0x804020, 40);
    const uint32_t nachtHover = ToGrafik::GetColorProzent_gc(0x705755, -30);
    ASSERT_NE(heller, 0x804020u);
    struct Fall
    {
        bool icon, hover, sel;
        enumFarbNr nr;
        int32_t schema;
        bool transparent;
        uint32_t farbe;
    };
    const Fall faelle[] = {
        {false, false, false, eFarbNrAllg, 0, false, 0x804020},
        {false, false, false, eFarbNrAllg, 0, true, 0xBEBDBB},
        {true, false, false, eFarbNrQSL, 0, false, 0x804020},
        {false, false, true, eFarbNrAllg, 0, false, 0x55BFFF},
        {false, true, true, eFarbNrAllg, 0, false, 0x55BFFF},
        {false, false, true, eFarbNrQSL, 0, false, 0x445566},
        {false, false, true, eFarbNrQSL, eFarbschemaNachtVX5, false, 0x705755},
        {false, false, true, eFarbNrAllg, eFarbschemaNachtVX7, false, 0x705755},
        {true, false, true, eFarbNrQSL, 0, false, 0x112233},
        {true, false, true, eFarbNrAllg, 0, false, 0xFFFFFF},
        {true, true, false, eFarbNrQSL, 0, false, 0x445566},
        {true, true, false, eFarbNrAllg, 0, false, 0xFFFFFF},
        {false, true, false, eFarbNrAllg, 0, false, heller},
        {false, true, false, eFarbNrQSL, eFarbschemaNachtVX5, false, nachtHover},
    };
    int i = 0;
    for (const Fall &c : faelle) {
        q.FarbNr = c.nr;
        q.Farbschema = c.schema;
        q.HGTransparent = c.transparent;
        EXPECT_EQ(TqvLinksMenue::Farbe(c.icon, c.hover, c.sel, q), c.farbe) << "Fall " << i;
        ++i;
    }
}

TEST(qvCheckListBox, NewBoxHasNoHotOrClickedItemAndToggles)
{
    TqvCheckListBox b;
    EXPECT_EQ(b.HotIndex, -1);
    EXPECT_EQ(b.ClickIndex, -1);
    EXPECT_EQ(b.AddItem(QStringLiteral("A")), 0);
    EXPECT_EQ(b.AddItem(QStringLiteral("B")), 1);
    EXPECT_FALSE(b.Checked(1));
    b.SetChecked(1, true);
    EXPECT_TRUE(b.Checked(1));
    EXPECT_FALSE(b.Checked(0));
    EXPECT_FALSE(b.Checked(5));
}
