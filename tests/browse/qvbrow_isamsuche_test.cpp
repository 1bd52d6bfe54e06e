// The browse panel's search over an ISAM table moves the bar through the table instead of
// narrowing the list.
#include "base/IFDKey.h"
#include "browse/qvBrow.h"
#include "data/tablelayer.h"
#include "isam/IFDEngineStart.h"
#include "platform/codepage.h"

#include <cstring>

namespace qvbrow_isamsuche_test {

using namespace qdtest;

namespace {

class IsamSucheTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
        // The key field sits at offset 4 of the record buffer, the same place aktuell() reads it
        // from.
        t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
        tab = std::make_unique<TdbTest>(eTreiberIsam, t.tr.get());
        for (int i = 1; i <= 30; ++i)
            ASSERT_TRUE(tab->add(i, true)) << i;
    }

    void TearDown() override
    {
        // Taken down from the user to the used: the panel works on tab, and tab on the driver,
        // which is closed after both. Deleting the panel here also removes it from its parent
        // form, so form does not delete it again.
        delete brow;
        tab.reset();
        if (t.tr && t.tr->IsamTreiber)
            t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
        qdisam::isamResetEnvironment();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        TableLayerTest::TearDown();
    }

    // The autore of the record the list stands on; 0 for none.
    int32_t aktuell()
    {
        const int32_t ref = brow->GetCurrentDatRef();
        if (ref <= 0 || !t.tr->trFindByRef(ref))
            return 0;
        int32_t a = 0;
        // The number is copied out bytewise, so its address in the buffer needs no particular
        // alignment.
        std::memcpy(&a, t.tr->trGetPRec(true) + 4, 4);
        return a;
    }

    static QString key(int32_t i) { return qdplatform::ansiToUnicode(IFDLongToKey(i)); }

    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    std::unique_ptr<TdbTest> tab;
    TqvForm form;
    TqvBrow *brow = nullptr;
};

} // namespace

TEST_F(IsamSucheTest, StandsOnTheKeyOrTheLastOneBeforeIt)
{
    brow = new TqvBrow(&form);
    form.resize(400, 300);
    brow->setGeometry(0, 0, 400, 300);
    ASSERT_TRUE(brow->InitBrowser({.Tabelle = tab.get(),
                                   .StKey = 1,
                                   .MitSuche = true,
                                   .SkalForm = &form,
                                   .MitMax = true,
                                   .MitHochrunter = true}));
    ASSERT_EQ(brow->getBrowTyp(), eBrowTypStringgrid);
    struct Fall
    {
        QString text;
        int32_t zeile;
    } faelle[] = {
        {key(20), 20},
        {key(10) + QLatin1Char('A'), 10}, // between 10 and 11
        {key(7), 7},
        {key(30) + QLatin1Char('A'), 7}, // beyond the last key: nothing found, the bar stays
    };
    // The order of the cases matters: the last one finds nothing, and its expected 7 is where the
    // case before it left the bar.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        // Key 10 with an A appended sorts after 10 and before 11, so the bar goes to 10.
        brow->SuchfeldChangePrim(f.text);
        EXPECT_EQ(aktuell(), f.zeile);
        // An empty lower bound shows that the list still covers the whole table.
        EXPECT_TRUE(brow->PBrowser->LowKey_.isEmpty());
    }
}

} // namespace qvbrow_isamsuche_test
