#pragma once
// Shared fixture of the label-format tests: the table layer on a scratch data folder and the
// descriptor of the stock and card tables.
#include "data/tablelayer.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"

namespace qdtest {

class EtikKarteTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdlabel::startDatEtikKarte();
        qdlabel::startLabelFkt();
    }
    void TearDown() override
    {
        qdlabel::stopLabelFkt();
        qdlabel::stopDatEtikKarte();
        TableLayerTest::TearDown();
    }
    QString datenDb() const { return dir.file(QStringLiteral("daten.db")); }
    QString labelDb() const { return dir.file(QStringLiteral("userLabel.db")); }

    // Adds a stock of the given measurements to table typ.
    static void stock(enumEtikKarte typ, const QString &g, const QString &n, double b, double h,
                      uint8_t spalten = 1, uint8_t zeilen = 1, double hAbst = 0, double vAbst = 0,
                      uint8_t format = kBlattA4, double lRand = 0, double oRand = 0)
    {
        TdbEtikKarte t(typ, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBreite(b);
        t.SetHoehe(h);
        t.SetAnzHoriz(spalten);
        t.SetAnzVert(zeilen);
        t.SethAbstand(hAbst);
        t.SetvAbstand(vAbst);
        t.SetFormatBlatt(format);
        t.SetlRand(lRand);
        t.SetoRand(oRand);
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }

    static void karte(enumEtikKarte typ, const QString &g, const QString &n, double b, double h)
    {
        TdbEtikKarte t(typ, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBlattBreite(b);
        t.SetBlattHoehe(h);
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }
};

} // namespace qdtest
