#pragma once
// The arrangement of the browse panel's footer bar as a pure function: from the controls'
// present sizes and visibility and the panel's state it computes where each control goes
// and whether it shows. The panel applies the result.
#include <QRect>
#include <QString>
#include <functional>

struct FussTeil
{
    bool da = false; // the control exists
    bool sichtbar = false;
    QRect r;
};

struct FussEingabe
{
    // Design units to pixels with the width and the height factor.
    std::function<int(int)> w, h;

    int CW = 0;          // footer client width
    int CH = 0;          // footer client height
    int FooterWidth = 0; // footer width
    int CaptionWidth = 0;

    int SortAnzahl = 0; // sort choices
    bool sortlabel_visible = false;
    bool btnAnsichtneu_visible = false;
    bool cSuchfeldJahrVisible = false;
    bool hatTextausZelle = false; // OnBrowTextausZelle is set and the layout is the table
    int footerpanelfestheight = 0;
    int footerpanelobrand = 0;
    bool comboEnabled = true;

    // Present state of each control: existence, visibility and bounds. For the sort and
    // view buttons r.width() is already rescaled by the font-size ratio.
    FussTeil sortImage, sortLabel, combo, sortBtn, viewBtn, check, year, toolbar, qImage, search,
        editBtn, closeBtn, closeBtn2;
};

struct FussAnordnung
{
    int footerpanelheight = 0;
    bool sortlabel_visible = false;
    bool sortLabelEnabled = true;
    // Sort-combo arrangement: the combo becomes an editable drop-down with the text
    // "Sortierung" (true) or a drop-down list (false); unset in the sort-button arrangement.
    bool comboGesetzt = false;
    bool comboEditierbar = false;
    FussTeil sortImage, sortLabel, combo, sortBtn, viewBtn, check, year, toolbar, qImage, search,
        editBtn, closeBtn, closeBtn2;
};

FussAnordnung fussAnordnung(const FussEingabe &e);

// The header of the short layout: every bracketed part removed with its brackets. An unclosed
// "[" drops the rest; a "]" without a "[" before it stays.
QString ohneKlammerteile(QString header);
