// Choosing a size level through the level labels of the pane's head.
#include "rightpane/rechtstest.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsForm.h"

#include <gtest/gtest.h>

namespace rechtsminmax_test {

using qdrechtstest::MitSetups;

// A form that counts how often its pane's values were stored.
class StufenForm : public TqvForm
{
public:
    int gespeichert = 0;
    void DoFormSpeichereRechtsCtrl(bool) override { ++gespeichert; }
    void DoFormInitRechtsCtrl() override {}
};

class RechtsMinMax : public testing::Test
{
protected:
    RechtsMinMax() : an(qdrechts::LayoutErlaubt().scoped([] { return true; })) {}
    qdbase::Seam<bool()>::Scoped an;
};

TEST_F(RechtsMinMax, LevelChangesOnlyWhenItDiffersAndLevelThreeOnlyOnTheMainWindow)
{
    MitSetups setups;
    oSetups->Weitere.Rechts_MinMax = 1;
    StufenForm form;
    form.resize(1200, 800);
    TRechtsCtrlInterface pane(&form);
    pane.BtnRechtsEinAusClick();
    ASSERT_TRUE(pane.IstSichtbar());
    ASSERT_EQ(pane.istMinMax, 1);
    const int gespeichert = form.gespeichert;

    // The level shown, and level 3 on a form that is not the main window: nothing at all.
    for (const int label : {2, 4}) {
        pane.MinMaxClick(pane.tlMinMax[size_t(label)]);
        EXPECT_EQ(pane.istMinMax, 1) << label;
        EXPECT_EQ(oSetups->Weitere.Rechts_MinMax, 1) << label;
        EXPECT_EQ(form.gespeichert, gespeichert) << label;
        EXPECT_TRUE(pane.IstSichtbar()) << label;
    }

    // Another level: the open pane stores its values, the level is kept and the pane reopens.
    pane.MinMaxClick(pane.tlMinMax[1]);
    EXPECT_EQ(pane.istMinMax, 0);
    EXPECT_EQ(oSetups->Weitere.Rechts_MinMax, 0);
    EXPECT_EQ(form.gespeichert, gespeichert + 1);
    EXPECT_TRUE(pane.IstSichtbar());
}

} // namespace rechtsminmax_test
