// The operations base: browse-controller versions around the record primitives.
#include "data/DatenFkt.h"
#include "lists/DatenQSOFkt.h"

#include <gtest/gtest.h>

namespace datenfkt_test {

namespace {

struct Hooks : TDatenBrowHooks
{
    bool hatZeile = true;
    QStringList markiert;
    QStringList protokoll;
    bool VorAendern(int32_t &aref) override
    {
        // Logged before the reference is replaced, so the protocol shows the caller's -1 and not
        // the 42.
        protokoll << QStringLiteral("VorAendern %1").arg(aref);
        if (!hatZeile)
            return false;
        // aref is passed by reference: the 42 set here is what the primitive and NachAendern get
        // afterwards.
        aref = 42;
        return true;
    }
    void NachAendern(bool ok, int32_t aref) override
    {
        protokoll << QStringLiteral("NachAendern %1 %2").arg(ok).arg(aref);
    }
    bool VorNeu() override
    {
        protokoll << QStringLiteral("VorNeu");
        return hatZeile;
    }
    void NachNeu(bool ok, int32_t aref) override
    {
        protokoll << QStringLiteral("NachNeu %1 %2").arg(ok).arg(aref);
    }
    bool VorLoeschen(QStringList &TS) override
    {
        if (!hatZeile)
            return false;
        // Without marks the current row 42 stands for the selection. This hook logs nothing, so a
        // delete leaves just its NachLoeschen line in protokoll.
        TS << (markiert.isEmpty() ? QStringList{QStringLiteral("42")} : markiert);
        markiert.clear();
        return !TS.isEmpty();
    }
    void NachLoeschen(bool ok) override { protokoll << QStringLiteral("NachLoeschen %1").arg(ok); }
};

// Records what reaches the primitives. The using declarations are needed because overriding one
// overload hides the base class's others of the same name, and the tests call those controller
// versions.
struct Fkt : TDatenFkt
{
    using TDatenFkt::Aendern;
    using TDatenFkt::Loeschen;
    using TDatenFkt::Neu;
    QStringList gerufen;
    QStringList geloescht;
    // -1 means that Loeschen has not run with hooks set, which keeps that case apart from 0 marks.
    int markiertBeimLoeschen = -1;
    Hooks *hooks = nullptr;
    bool Aendern(int32_t aref, QWidget *) override
    {
        gerufen << QStringLiteral("Aendern %1").arg(aref);
        return true;
    }
    bool Neu(int32_t &aref, QWidget *) override
    {
        gerufen << QStringLiteral("Neu");
        // A new reference for the caller; NachNeu reports it as 77.
        aref = 77;
        return true;
    }
    bool Loeschen(const QStringList &TS) override
    {
        geloescht = TS;
        // Reads the marks while the delete is running, which shows whether they were cleared
        // before it and not merely by its end.
        if (hooks)
            markiertBeimLoeschen = int(hooks->markiert.size());
        return true;
    }
};

TEST(DatenFkt, BrowseControllerVersionsWrapThePrimitives)
{
    Fkt f;
    Hooks h;
    f.hooks = &h;
    EXPECT_TRUE(f.Aendern(nullptr, &h, -1));
    EXPECT_EQ(f.gerufen, QStringList({"Aendern 42"}));
    EXPECT_EQ(h.protokoll, QStringList({"VorAendern -1", "NachAendern 1 42"}));

    // An empty list: no primitive, no after-hook, false.
    h.hatZeile = false;
    h.protokoll.clear();
    f.gerufen.clear();
    EXPECT_FALSE(f.Aendern(nullptr, &h, -1));
    EXPECT_FALSE(f.Neu(nullptr, &h));
    EXPECT_TRUE(f.gerufen.isEmpty());
    EXPECT_EQ(h.protokoll, QStringList({"VorAendern -1", "VorNeu"}));

    // Refused delete: the after-hook still runs, with false.
    h.protokoll.clear();
    // Unlike change and new, a delete that its before-hook turns down still reports to the
    // after-hook.
    EXPECT_FALSE(f.Loeschen(&h, -1));
    EXPECT_TRUE(f.geloescht.isEmpty());
    EXPECT_EQ(h.protokoll, QStringList({"NachLoeschen 0"}));

    // Three marked rows arrive together, the marks cleared before the primitive runs.
    h.hatZeile = true;
    h.protokoll.clear();
    h.markiert = {"3", "5", "9"};
    EXPECT_TRUE(f.Loeschen(&h, -1));
    EXPECT_EQ(f.geloescht, QStringList({"3", "5", "9"}));
    EXPECT_EQ(f.markiertBeimLoeschen, 0);
    EXPECT_EQ(h.protokoll, QStringList({"NachLoeschen 1"}));

    // Without a controller: the reference given.
    EXPECT_TRUE(f.Loeschen(nullptr, 17));
    // The single number arrives as a list with one text entry, the same form as marked rows.
    EXPECT_EQ(f.geloescht, QStringList({"17"}));
    f.gerufen.clear();
    EXPECT_TRUE(f.Aendern(nullptr, nullptr, 5));
    EXPECT_TRUE(f.Neu(nullptr, nullptr));
    EXPECT_EQ(f.gerufen, QStringList({"Aendern 5", "Neu"}));
    h.protokoll.clear();
    EXPECT_TRUE(f.Neu(nullptr, &h));
    EXPECT_EQ(h.protokoll, QStringList({"VorNeu", "NachNeu 1 77"}));

    // The base primitives do nothing.
    TDatenFkt basis;
    int32_t ref = 0;
    EXPECT_FALSE(basis.Open());
    EXPECT_FALSE(basis.Neu(ref, nullptr));
    // The call names a controller and a reference, so it goes through the controller version and
    // ends in the base primitive, whose false comes back.
    EXPECT_FALSE(basis.Loeschen(nullptr, 3));
}

} // namespace

namespace {

TEST(DatenQSOFkt, QSOListKindsMapToTablePurposes)
{
    struct
    {
        enumShowLogWas art;
        enumLbWas soll;
    } faelle[] = {
        {eShowLogbuch, eLbLog},        {eShowEingang, eLbQsoEing}, {eShowPendrova, eLbQSO},
        {eShowPendrovaDirekt, eLbLog}, {eShowLog2, eLbLog},        {eShowLabelLog, eLbLabelLog},
        {eShowLabelQSO, eLbLabelQSO},
    };
    qdlists::startDatenQSOFkt();
    // Fatal on failure, because the loop below dereferences the global pointer.
    ASSERT_NE(oDatenQSOFkt, nullptr);
    for (const auto &f : faelle)
        EXPECT_EQ(oDatenQSOFkt->GetShowQSOlbwas(f.art), f.soll) << int(f.art);
    qdlists::stopDatenQSOFkt();
    EXPECT_EQ(oDatenQSOFkt, nullptr);
}

} // namespace

} // namespace datenfkt_test
