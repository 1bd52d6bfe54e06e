#pragma once
// The pane's layout: heights from the content in a first pass, widths, spacing and the
// elements' visible and enabled flags in a second pass.
#include "rightpane/RechtsCtrlType.h"
#include "rightpane/RechtsTeil.h"

#include <cstdint>

class QLabel;
class QWidget;

class TRechtsLayout : private TRechtsTeil
{
public:
    using TRechtsTeil::TRechtsTeil;

    // Lays out the areas (or only container's path; only group NurGruppe when >= 0).
    void Layout(int32_t NurGruppe, QWidget *NurKapitel, QWidget *container = nullptr);
    // Fits a row's height to its tallest visible child.
    void fitteZeile(QWidget *zeile);

    // Opening by program without layout: only group pages are shown or hidden.
    bool MinLayout = false;
    bool InGridCheckPanelOnResize = false;
    bool InGridZeilePanelOnResize = false;
    // Hidden labels the builder makes for measuring wrapped text and the text height.
    QLabel *dummyLabelEl = nullptr;
    QLabel *dummyLabelZH = nullptr;

private:
    struct Lauf;
    void walk(Lauf &L, QWidget *c, int32_t durchgang);
    void hoehen(Lauf &L, QWidget *w, TRechtsCtrlRec &r);
    void breiten(Lauf &L, QWidget *w, TRechtsCtrlRec &r);
    int32_t breite() const;
    int32_t s(int32_t v) const;
};
