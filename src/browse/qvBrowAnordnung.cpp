/*
 * Computes where each footer control goes, how wide it is and whether it shows, working only on
 * rectangles and flags, so the caller has to apply the result. The input is copied into the result
 * and given starting positions. Then one of two arrangements takes over: the sort-button one when
 * a sort button exists, otherwise the one around the sort combo, which reworks the same
 * half-filled result. Both shrink, hide or move controls step by step as the width runs out, so
 * their steps depend on order. A separate helper strips bracketed parts from a header text.
 */
#include "browse/qvBrowAnordnung.h"

namespace {

// Centring gives a negative value when a control is taller than its panel: -5 becomes -2, where a
// shift would give -3.
int halb(int v)
{
    return v / 2; // towards zero
}

// Moves the rectangle and keeps its width; QRect::setLeft would keep the right edge and change the
// width instead.
void setLeft(QRect &r, int left)
{
    r.moveLeft(left);
}

void setTop(QRect &r, int top)
{
    r.moveTop(top);
}

// The footer height, unless the panel gives a fixed one.
int festeHoehe(const FussEingabe &e, int v)
{
    // Zero or a negative value counts as not fixed. With a fixed height, rows added later do not
    // make the footer grow.
    return e.footerpanelfestheight > 0 ? e.footerpanelfestheight : v;
}

// The arrangement around a sort combo: combo, search field and toolbar side by side, moving to
// further rows when the footer is too narrow.
void kombiAnordnung(const FussEingabe &e, FussAnordnung &a)
{
    const auto &w = e.w;
    const auto &h = e.h;
    const auto fest = [&](int v) { return festeHoehe(e, v); };
    const int CW = e.CW;
    const int TW = a.toolbar.r.width();
    setLeft(a.toolbar.r, CW - TW - w(4));
    int comboTop = h(2);
    int searchTop = h(2);
    int comboW, SW;
    const int room = CW - TW;
    // The widths depend on what the toolbar leaves over. At scale 1, a room of 210 gives a combo
    // of 80 and a field of 100.
    if (room > w(220)) {
        comboW = w(100);
        SW = w(100);
    } else if (room > w(200)) {
        comboW = w(80);
        SW = w(100);
    } else {
        comboW = w(75);
        SW = w(60);
    }
    const int QW = a.qImage.r.width();
    int comboLeft = a.combo.r.left();
    int searchLeft = a.search.r.left();
    if (a.combo.da) {
        a.sortlabel_visible = true;
        comboLeft = a.sortLabel.r.left() + a.sortLabel.r.width() + w(9);
        searchLeft = comboLeft + comboW + QW + w(8);
        a.comboGesetzt = true;
        a.comboEditierbar = false;
        // Too narrow for one row: the label gives up its place and the combo moves to the left
        // edge. Example at scale 1: footer 300, toolbar 120, combo 75, glass 16, field 60 and the
        // combo at 97 put the field at 196, and 196 + 60 + 120 exceeds 300. With the combo at 2
        // the field starts at 101 and ends, toolbar included, at 281, so no further row is needed.
        if (e.FooterWidth < searchLeft + SW + TW) {
            comboLeft = w(2);
            a.sortLabel.sichtbar = false;
            a.comboEditierbar = true;
        }
        if (!a.combo.sichtbar)
            a.sortLabel.sichtbar = false;
        a.sortLabelEnabled = e.comboEnabled;
    }
    // Computed again because the combo may just have moved left; the row tests below need the new
    // position.
    searchLeft = comboLeft + comboW + QW + w(8);
    if (e.FooterWidth < searchLeft + SW + TW) {
        const int vorher = searchTop;
        const int plus = a.toolbar.r.height() + h(2);
        a.footerpanelheight = fest(a.footerpanelheight + plus);
        searchTop += plus;
        comboTop = vorher;
        setLeft(a.toolbar.r, halb(e.FooterWidth - TW));
    }
    // This test leaves the toolbar out: it asks whether combo and field alone still fit side by
    // side. If not, the field starts at the combo's left edge.
    if (e.FooterWidth < searchLeft + SW) {
        const int plus = a.search.r.height() + h(2);
        a.footerpanelheight = fest(a.footerpanelheight + plus);
        comboTop += plus;
        searchLeft = comboLeft;
    }
    a.combo.r = QRect(comboLeft, comboTop, comboW, a.combo.r.height());
    a.search.r = QRect(searchLeft, searchTop, SW, a.search.r.height());
    // The glass takes 5 of the 8 design units reserved between combo and field, which leaves 3 in
    // front of the field.
    a.qImage.r.moveTo(comboLeft + comboW + w(5), searchTop + h(3));
    a.editBtn.r.moveTo(a.toolbar.r.left() - a.editBtn.r.width() - w(10),
                       a.toolbar.r.top() + h(2));
    a.editBtn.sichtbar = e.hatTextausZelle;
}

} // namespace

// Controls keep their input size and visibility wherever no step below changes them, and e itself
// stays untouched.
FussAnordnung fussAnordnung(const FussEingabe &e)
{
    const auto &w = e.w;
    const auto &h = e.h;
    FussAnordnung a;
    a.sortImage = e.sortImage;
    a.sortLabel = e.sortLabel;
    a.combo = e.combo;
    a.sortBtn = e.sortBtn;
    a.viewBtn = e.viewBtn;
    a.check = e.check;
    a.year = e.year;
    a.toolbar = e.toolbar;
    a.qImage = e.qImage;
    a.search = e.search;
    a.editBtn = e.editBtn;
    a.closeBtn = e.closeBtn;
    a.closeBtn2 = e.closeBtn2;
    a.sortlabel_visible = e.sortlabel_visible;
    a.sortLabelEnabled = e.sortLabel.da ? e.comboEnabled : true;

    const auto fest = [&](int v) { return festeHoehe(e, v); };

    // Starting values of both arrangements.
    setLeft(a.sortImage.r, w(5));
    setTop(a.sortImage.r, h(9));
    a.sortLabel.sichtbar = e.sortlabel_visible;
    setLeft(a.sortLabel.r, a.sortImage.r.left() + a.sortImage.r.width() + w(7));
    setTop(a.sortLabel.r, h(12));
    // Without a combo its rectangle shrinks to zero width at the left edge, because the glass
    // below is placed from the combo's right edge.
    if (a.combo.da)
        setLeft(a.combo.r, a.sortLabel.r.left() + a.sortLabel.r.width() + w(4));
    else
        a.combo.r = QRect(0, 0, 0, a.combo.r.height());
    if (a.sortBtn.da)
        a.sortBtn.r =
            QRect(a.sortBtn.r.left(), a.sortLabel.r.top() - h(7), a.sortBtn.r.width(), h(26));
    if (a.viewBtn.da)
        a.viewBtn.r =
            QRect(a.viewBtn.r.left(), a.sortBtn.r.top(), a.viewBtn.r.width(), a.sortBtn.r.height());
    a.check.r = QRect(a.check.r.left(), h(6), w(50), a.check.r.height());
    a.year.r = QRect(a.year.r.left(), h(2), w(90), a.year.r.height());
    a.footerpanelheight = fest(e.combo.r.height() + h(4));
    a.qImage.r.moveTo(a.combo.r.left() + a.combo.r.width() + w(6), h(6));
    a.search.r = QRect(a.qImage.r.left() + a.qImage.r.width() + w(4), a.search.r.top(), w(70),
                       a.search.r.height());

    const int CW = e.CW;
    const int TW = a.toolbar.r.width();

    if (a.sortBtn.da) {
        // Sort-button arrangement.
        const int tbTop = h(2) + e.footerpanelobrand;
        a.toolbar.r.moveTo(CW - TW - w(7), tbTop);
        a.toolbar.sichtbar = true;
        const int BW = a.sortBtn.r.width();
        int SW = w(100);
        const int IW = a.sortImage.r.width();
        const int QW = a.qImage.r.width();
        const int LW = a.sortLabel.r.width();
        bool qFlag = true;
        // With fewer than two sort choices there is nothing to choose, so picture and label go and
        // the search part starts at the left.
        bool imgFlag = e.SortAnzahl >= 2;
        bool labelFlag = e.SortAnzahl >= 2;
        const int imgLeft = w(5);
        int labelLeft = imgLeft + IW + w(10);
        int btnLeft = labelLeft + LW;
        int qLeft = 0, searchLeft = 0;
        if (e.SortAnzahl < 2) {
            qLeft = w(5);
            searchLeft = qLeft + QW + w(10);
        } else {
            qLeft = btnLeft + BW + w(10);
            searchLeft = qLeft + QW + w(5);
            const int limit = CW - TW - w(20);
            // Captures by reference, so each call tests the current searchLeft and SW.
            const auto passt = [&] { return searchLeft + SW <= limit; };
            // Gives up space in order: narrow the field, hide the glass, then the sort picture,
            // then the label, and last the toolbar. Example at scale 1 with pictures of 16, label
            // 60, button 80 and toolbar 100: at CW 400 the limit is 280, the field starts at 202
            // and shrinks to 78. At CW 370 only 48 would remain, so the field gets 60 without the
            // glass and starts at 191; 251 still exceeds 250, so the picture goes and the field
            // ends at 225.
            if (!passt()) {
                if (limit - searchLeft >= w(60)) {
                    SW = limit - searchLeft;
                } else {
                    SW = w(60);
                    qFlag = false;
                    searchLeft = btnLeft + BW + w(20);
                    if (!passt()) {
                        imgFlag = false;
                        labelLeft = w(5);
                        btnLeft = labelLeft + LW;
                        searchLeft = btnLeft + BW + w(20);
                    }
                    if (!passt()) {
                        labelFlag = false;
                        btnLeft = w(5);
                        searchLeft = btnLeft + BW + w(20);
                    }
                    if (!passt())
                        a.toolbar.sichtbar = false;
                }
            }
        }
        // The flags only say that there is room; picture and label also disappear together with
        // the sort button.
        a.sortImage.sichtbar = imgFlag && a.sortBtn.sichtbar;
        setLeft(a.sortImage.r, imgLeft);
        a.sortLabel.sichtbar = labelFlag && a.sortBtn.sichtbar;
        setLeft(a.sortLabel.r, labelLeft);
        setLeft(a.sortBtn.r, btnLeft + w(2));
        setLeft(a.qImage.r, qLeft);
        a.qImage.sichtbar = qFlag && a.search.sichtbar;
        a.search.r = QRect(searchLeft, a.search.r.top(), SW, a.search.r.height());

        // Replaces the starting tops by vertical centring in CH. The check box below is centred in
        // the computed footer height instead.
        const int CH = e.CH;
        setTop(a.sortImage.r, halb(CH - a.sortImage.r.height()));
        setTop(a.sortLabel.r, halb(CH - a.sortLabel.r.height()));
        a.sortBtn.r = QRect(a.sortBtn.r.left(), halb(CH - h(26)), a.sortBtn.r.width(), h(26));
        setTop(a.search.r, halb(CH - a.search.r.height()));
        setTop(a.qImage.r, halb(CH - a.qImage.r.height()));

        a.editBtn.r.moveTo(a.toolbar.r.left() - a.editBtn.r.width() - w(10),
                           a.toolbar.r.top() - h(2));
        a.editBtn.sichtbar = e.hatTextausZelle;

        setLeft(a.check.r, searchLeft + SW + w(4));
        setTop(a.check.r, halb(a.footerpanelheight - a.check.r.height()));
        if (!a.search.sichtbar)
            a.check.sichtbar = false;

        if (a.viewBtn.da) {
            int left;
            if (a.year.sichtbar)
                left = a.year.r.left() + a.year.r.width() + w(10);
            else if (a.check.sichtbar)
                left = a.check.r.left() + a.check.r.width() + w(10);
            else
                left = searchLeft + SW + w(10);
            a.viewBtn.r = QRect(left, a.sortBtn.r.top(), a.viewBtn.r.width(), a.sortBtn.r.height());
        }

        // The year follows the check box, or the search field when the check box is hidden, so the
        // check box's visibility must be settled before this.
        if (e.cSuchfeldJahrVisible) {
            a.year.sichtbar = true;
            setLeft(a.year.r, a.check.sichtbar ? a.check.r.left() + a.check.r.width() + w(2)
                                               : searchLeft + SW + w(4));
            setTop(a.year.r, a.search.r.top());
        } else {
            a.year.sichtbar = false;
        }

        setLeft(a.closeBtn.r, e.CaptionWidth - a.closeBtn.r.width());
        a.closeBtn2.sichtbar = false;
        // In a very narrow footer the second close button replaces the toolbar and takes the
        // field's left edge and width. Its top is read from the centred glass, so it must be set
        // before field and glass move up.
        if (CW < w(200)) {
            a.toolbar.sichtbar = false;
            a.closeBtn2.sichtbar = true;
            a.closeBtn2.r = QRect(searchLeft, a.qImage.r.top() + h(2), SW, a.closeBtn2.r.height());
            setTop(a.search.r, tbTop);
            setTop(a.qImage.r, tbTop + h(3));
        }
    } else {
        kombiAnordnung(e, a);
    }
    return a;
}

// Removes each part from an opening bracket to the next closing one; blanks around it stay. An
// unclosed bracket cuts off the rest: "Kunden [A] aktiv [B" becomes "Kunden  aktiv ". Brackets do
// not nest: "a[b[c]d]e" becomes "ad]e".
QString ohneKlammerteile(QString header)
{
    for (;;) {
        const int auf = header.indexOf(QLatin1Char('['));
        if (auf < 0)
            return header;
        // Searching from behind the opening bracket ignores stray closing ones before it. Each
        // pass removes at least that opening bracket, so the loop ends.
        const int zu = header.indexOf(QLatin1Char(']'), auf + 1);
        header = header.left(auf) + (zu < 0 ? QString() : header.mid(zu + 1));
    }
}
