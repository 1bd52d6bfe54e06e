#pragma once
// Shared fixture of the newer-layout label screens: the label and stock tables of the design
// tests, the own call sign, a standard card and label stock, and the newer layout switched on.
#include "label/formats/entwurf_fixture.h"

#include "label/manage/LabelListeCtrl.h"
#include "projects/dbProjectTabelle.h"

#include <QApplication>
#include <QWidget>
#include <optional>

namespace qdtest {

class Vx7Test : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // After the label module's start, which installs its own poster.
        hauptWin.emplace(qdlabel::HauptWinMeldung().scoped(
            [this](int msg, long long) { meldungenHauptWin << msg; }));
        oSetups->GlobCall_ = QStringLiteral("DL1ABC");
        format(eLabelKarten, QStringLiteral("QSL"), QStringLiteral("QSL 1"), 0, 0, 14, 9);
        format(eLabelEtiketten, QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490"), 7,
               3.6, 21, 29.7);
        format(eLabelEtiketten, QStringLiteral("Zweckform"), QStringLiteral("Zweckform 4776"), 9.7,
               4.2, 21, 29.7);
    }

    void TearDown() override
    {
        hauptWin.reset();
        EntwurfTest::TearDown();
    }

    static void format(enumEtikKarte typ, const QString &g, const QString &n, double b, double h,
                       double bb, double bh)
    {
        TdbEtikKarte t(typ, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBreite(b);
        t.SetHoehe(h);
        t.SetAnzHoriz(2);
        t.SetAnzVert(7);
        t.SetBlattBreite(bb);
        t.SetBlattHoehe(bh);
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }

    // A stored label of one kind: stock key, card key or e-mail kind.
    static void label(const QString &g, const QString &n, const QString &etikette,
                      const QString &karte, uint8_t email)
    {
        auto l = neuesLabel(g, n);
        l->set_Etikette(etikette);
        l->set_Karte(karte);
        l->setEMailTyp(email);
        ASSERT_TRUE(l->Change(eDBChangeStd));
    }

    // Widgets of class T in the program, windows or not.
    template <class T> static int anzahl()
    {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            if (dynamic_cast<T *>(w))
                ++n;
        return n;
    }

    qdbase::Seam<bool()>::Scoped schalter = qdlabel::LabelLayoutVX7().scoped([] { return true; });
    QList<int> meldungenHauptWin;
    std::optional<qdbase::Seam<void(int, long long)>::Scoped> hauptWin;
};

} // namespace qdtest
