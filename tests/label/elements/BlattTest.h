#pragma once
// A designer's sheet for the sheet, handle and marker tests: 10 screen pixels per millimetre
// (254 ppi at 100 %), the outline's origin at (50, 40) and an underlay of 1200 x 800 pixels.
#include "label/elements/QvBlatt.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvMark.h"

#include <gtest/gtest.h>

#include <memory>

namespace qdtest {

class BlattTest : public ::testing::Test
{
protected:
    static constexpr int32_t kOX = 50, kOY = 40;

    BlattTest()
    {
        blatt.LabelBlatt.Left = kOX;
        blatt.LabelBlatt.Top = kOY;
        blatt.LabelBlatt.Widthmm = qdlabel::Length::fromMm(100);
        blatt.LabelBlatt.Heightmm = qdlabel::Length::fromMm(60);
        blatt.LabelBlatt.Width = 1000;
        blatt.LabelBlatt.Height = 600;
        blatt.Blattuntergrund = {0, 0, 1200, 800};
        blatt.OnGeaendert = [this](bool g) { geaendert += g ? 1 : 0; };
        blatt.OnUndo = [this] { ++undo; };
    }

    // An element of class T with the box (l, o)-(r, u) mm, placed like a loaded one.
    template <class T> T *neu(double l, double o, double r, double u)
    {
        auto e = std::make_unique<T>(&blatt, -1000, -1000);
        using qdlabel::Length;
        e->setLORU(Length::fromMm(l), Length::fromMm(o), Length::fromMm(r), Length::fromMm(u));
        e->SetTopHeightLeftWidth();
        e->UpdateShape(false);
        e->beimladen = false;
        return static_cast<T *>(blatt.Add(std::move(e)));
    }

    // Sheet pixel of a design position in mm.
    static int32_t px(double mm, bool horiz) { return int32_t(mm * 10) + (horiz ? kOX : kOY); }

    // The owner's grip of the given class and Tag, or none.
    template <class G = qdlabel::TQvEcke> static G *griff(const qdlabel::TQvShape &el, int32_t tag)
    {
        for (const auto &g : el.Ecken)
            if (auto *e = dynamic_cast<G *>(g.get()); e && e->Tag == tag)
                return e;
        return nullptr;
    }

    // Presses on the grip's top-left inner pixel (+2, +2), drags by (dx, dy) pixels in two
    // steps and lets go, on the sheet or outside it.
    void ziehe(qdlabel::TQvGriff &g, int32_t dx, int32_t dy, bool innen = true)
    {
        const int32_t x = g.Left() + 2, y = g.Top() + 2;
        blatt.MausDruck(x, y, true);
        blatt.MausBewegung(x + dx / 2, y + dy / 2, true);
        blatt.MausBewegung(x + dx, y + dy, innen);
        blatt.MausLos(x + dx, y + dy, innen);
    }

    qdbase::Seam<int32_t(const QObject *)>::Scoped ppi_ =
        qdlabel::BlattBildschirmAufloesung().scoped([](const QObject *) { return 254; });
    qdlabel::TQvBlatt blatt;
    int geaendert = 0;
    int undo = 0;
};

} // namespace qdtest
