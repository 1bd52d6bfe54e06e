// Mouse work on the sheet and the zoom, shared by both editor layouts.
#include "base/Sprache.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvEtik.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace qdlabel::designer {

// Concerns the current element alone, and only if it is a text holding nothing or just the typing
// mark; a text with other characters stays.
void entferneUnfertigenText(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt)
{
    auto *t = dynamic_cast<TQvLabel *>(blatt.Aktelement());
    if (!t)
        return;
    const QString c = t->Getcaption();
    if (!c.isEmpty() && c != QLatin1String("|"))
        return;
    // The controller lets go of the element before the sheet removes it, so that it does not keep
    // a pointer to it.
    if (st.GetObjekt() == t)
        st.SetObjekt(nullptr);
    blatt.Entferne(t);
}

bool zeichnetPolylinie(enumNeuEingabe e)
{
    return e == eNeuEingabeFormPolyLinie || e == eNeuEingabeFormPolygon;
}

void beendePolylinie(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt)
{
    auto *pl = dynamic_cast<TQvPolyLinie *>(blatt.Aktelement());
    if (!zeichnetPolylinie(st.NeuEingabe))
        return;
    // The tool is put down even if the current element is no polyline; otherwise blattMausBewegung
    // would go on feeding it moves without a button.
    st.NeuEingabe = eNeuEingabeNichts;
    if (pl) {
        pl->DeleteLastPoint();
        // blattMausLos does not turn the grips on while a polyline is growing, so they come on
        // here.
        pl->_EnableEcken(true);
    }
}

void blattMausBewegung(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers m)
{
    const TQvPuli &u = blatt.Blattuntergrund;
    // Elements count from the background's corner, which moves as the view scrolls: with u.Left at
    // -200 a pointer at 50 becomes 250.
    const int32_t ux = x - u.Left, uy = y - u.Top;
    const bool ohneTaste = (m & ~Qt::KeypadModifier) == Qt::NoModifier;
    TQvShape *akt = blatt.Aktelement();
    const bool werkzeug = !istAuswahl(st.NeuEingabe);
    // The comparison is exact, so a second button held along with the left one stops the drawing,
    // as does a modifier other than the keypad's.
    if (buttons == Qt::LeftButton && ohneTaste && werkzeug && akt && !dynamic_cast<TQvImage *>(akt))
        akt->MouseMoveBeiEingabe(ux, uy);
    else if (buttons == Qt::NoButton && ohneTaste && zeichnetPolylinie(st.NeuEingabe) &&
             dynamic_cast<TQvPolyLinie *>(akt))
        akt->MouseMoveBeiEingabe(ux, uy);
}

bool blattMausLos(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y)
{
    const TQvPuli &u = blatt.Blattuntergrund;
    TQvShape *akt = blatt.Aktelement();
    if (!akt)
        return false;
    const enumNeuEingabe tool = st.NeuEingabe;
    const bool polylinie = zeichnetPolylinie(tool) && dynamic_cast<TQvPolyLinie *>(akt);
    const bool bild = dynamic_cast<TQvImage *>(akt) != nullptr;
    if (!bild && !istAuswahl(tool)) {
        if (tool == eNeuEingabeFormLinie && dynamic_cast<TQvLinie *>(akt)) {
            // Nearly horizontal or vertical lines come out straight. Both points are taken
            // in sheet pixels, so the snap holds when the view is scrolled.
            const int32_t toleranz = roundHalfEven(blatt.aktzoomprozent * 7 / 100);
            if (std::abs(x - akt->StartX) < toleranz)
                x = akt->StartX;
            if (std::abs(y - akt->StartY) < toleranz)
                y = akt->StartY;
        }
        akt->MouseMoveBeiEingabe(x - u.Left, y - u.Top);
        // A text made by a text tool is typed into next, so its grips stay off for now.
        const bool tippt = dynamic_cast<TQvLabel *>(akt) &&
                           (tool == eNeuEingabeTextLabel || tool == eNeuEingabeTextDialog);
        if (!polylinie && !tippt)
            akt->_EnableEcken(true);
    }
    // A polyline outlives every release, even with no extent yet, since beendePolylinie is what
    // finishes it. It therefore skips the test for empty elements.
    if (polylinie)
        return true;
    // An element that was only clicked, not dragged out, goes again.
    const bool einPixel = !bild && akt->Width() == 1 && akt->Height() == 1;
    const bool leer = akt->Width() == 0 || akt->Height() == 0 || einPixel ||
                      akt->Rechts().mm() - akt->Links().mm() == 0.000001 ||
                      akt->Unten().mm() - akt->Oben().mm() == 0.000001;
    if (leer && !istAuswahl(tool)) {
        if (st.GetObjekt() == akt)
            st.SetObjekt(nullptr);
        blatt.Entferne(akt);
        st.AktElementInEigenschaften();
        return false;
    }
    return true;
}

bool mitUmschaltMarkieren(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y)
{
    TQvShape *el = blatt.Elemente.FindeGeklicktes(x, y);
    if (!el || !el->MarkierungErlaubt())
        return false;
    // With no group yet, AddMarker runs once before the click changes the marking and again below,
    // after the new element is marked.
    if (!blatt.Markierung() || !blatt.Markierung()->IstGruppe())
        st.AddMarker();
    // FindeClickElement marks what it hits as a side effect. The direct marking covers elements it
    // passes over, such as pictures.
    if (!FindeClickElement(blatt, x, y, false))
        el->SetMarkiert(true);
    st.AddMarker();
    return true;
}

// Settles p first, then measures the page by switching aktzoomprozent to 100 and on to p, because
// the pixel helpers go by the zoom in force. Outline, background and scroll bars are placed next,
// and the elements are refitted last, once the new zoom stands.
bool zoomeBlatt(TQvBlatt &blatt, QWidget *ansicht, double &p, int32_t x, int32_t y, int32_t rand,
                int32_t text)
{
    TQvEtik &o = blatt.LabelBlatt;
    TQvPuli &u = blatt.Blattuntergrund;
    const double z0 = blatt.aktzoomprozent;
    const int32_t cw = blatt.ClientWidth, ch = blatt.ClientHeight;
    const int32_t altLeft = o.Left, altTop = o.Top;
    // Written as a negation so that a NaN also asks for the whole page.
    const bool ganz = !(p > 0);
    // The outline's size still belongs to the old zoom z0: 400 pixels at 50 percent, with 800 to
    // fill, give 800 * 50 / 400 = 100 percent. The smaller of the width's and the height's result
    // wins. Text counts twice since the outline is centred later and half the spare height ends up
    // below it.
    if (ganz) {
        // The whole page: the outline fits, with room below for the text panel.
        p = o.Width > 0 ? (cw - rand) * z0 / o.Width : 100;
        if (o.Height > 0) {
            const double q = (ch - 2 * text - rand) * z0 / o.Height;
            if (p > q)
                p = q;
        }
    }
    // An infinite zoom is turned away here, while the sheet is still unchanged.
    if (!std::isfinite(p))
        return false;
    p = std::clamp(p, TQvBlatt::kZoomMin, TQvBlatt::kZoomMax);
    // The outline's place at 100 %, scaled.
    blatt.aktzoomprozent = 100;
    // A view of 1000 and a page of 600 give a margin of 200 at 100 percent, thus px 300 at 150
    // percent. A page larger than the view makes it negative.
    const int32_t cx = roundHalfEven((cw - GetWidthPix(blatt)) / 2.0);
    const int32_t cy = roundHalfEven((ch - GetHeightPix(blatt)) / 2.0);
    const int32_t px = roundHalfEven(cx * p / 100), py = roundHalfEven(cy * p / 100);
    blatt.aktzoomprozent = p;
    o.Width = GetWidthPix(blatt);
    o.Height = GetHeightPix(blatt);
    u.Left = 0;
    u.Top = 0;
    // Below 100 percent the background still covers the whole view.
    u.Width = std::max(cw, roundHalfEven(cw * p / 100));
    u.Height = std::max(ch, roundHalfEven(ch * p / 100));
    bool horzAn = false, vertAn = false;
    // A zero in either coordinate means no point was given.
    if (!ganz && x != 0 && y != 0) {
        // The design point under (x, y) stays under the mouse.
        const int32_t ox = roundHalfEven((x - altLeft) / (z0 / 100));
        const int32_t oy = roundHalfEven((y - altTop) / (z0 / 100));
        // Example: outline at 100, zoom 100 percent, mouse at 300, so ox is 200. At 200 percent
        // with px 200 the point would fall on 600, dx is 300 and the outline moves to -100, where
        // -100 + 400 is 300 again.
        const int32_t dx = px + roundHalfEven(ox * p / 100) - x;
        const int32_t dy = py + roundHalfEven(oy * p / 100) - y;
        horzAn = cw < o.Width || px - dx < 0 || px - dx + o.Width > cw;
        vertAn = ch < o.Height || py - dy < 0 || py - dy + o.Height > ch;
        o.Left = px - dx;
        o.Top = py - dy;
        u.Left = -dx;
        u.Top = -dy;
        // A background starting right of 0 would leave a bare strip in the view. It goes back to 0
        // with the outline centred on it, and the point under the mouse then gives way.
        if (u.Left > 0) {
            o.Left = (u.Width - o.Width) / 2;
            u.Left = 0;
        }
        if (u.Top > 0) {
            o.Top = (u.Height - o.Height) / 2;
            u.Top = 0;
        }
    } else {
        o.Top = GetTopPix(blatt);
        o.Left = GetLeftPix(blatt);
        if (ganz) {
            if (o.Width < cw)
                o.Left = (cw - o.Width) / 2;
            if (o.Height < ch)
                o.Top = (ch - o.Height) / 2;
            SetLeftmm(blatt);
            SetTopmm(blatt);
        }
        horzAn = cw < o.Width;
        vertAn = ch < o.Height;
    }
    auto *horz = ansicht->findChild<QScrollBar *>(QStringLiteral("BHorzScrollBar"));
    auto *vert = ansicht->findChild<QScrollBar *>(QStringLiteral("BVertScrollBar"));
    if (horz && vert) {
        horz->setVisible(horzAn);
        vert->setVisible(vertAn);
        // Signals are blocked so that setting range and value does not trigger scroll handling for
        // a position already applied.
        const QSignalBlocker sh(horz), sv(vert);
        // The bar's value is the negated background offset, so u.Left -300 shows as 300. The range
        // stretches to take in that value, as setValue would otherwise clamp it.
        horz->setRange(std::min(0, -u.Left), std::max(roundHalfEven(cw * p / 100), -u.Left));
        vert->setRange(std::min(0, -u.Top), std::max(roundHalfEven(ch * p / 100), -u.Top));
        horz->setValue(-u.Left);
        vert->setValue(-u.Top);
    }
    AnpassungBlattElementeNachZoom(blatt);
    return true;
}

void baueVorlageHinweis(QWidget *panel, const char *name)
{
    auto *l = new QVBoxLayout(panel);
    auto *t = new QLabel(
        Sprachtext(QStringLiteral(
            "Die ausgewählte Vorlage wurde eingefügt. Alle Elemente können jetzt normal "
            "bearbeitet, verschoben, geändert oder gelöscht werden. Blau umrandete Elemente "
            "sind Platzhalter.  Sind sie leer, so wurde ein entsprechendes Feld unter dem "
            "Programm-Hauptmenüpunkt <Extras - Einstellungen> nicht ausgefüllt. Diese leeren "
            "Platzhalter brauchen nicht gelöscht werden, da sie automatisch nicht gedruckt "
            "werden.")),
        panel);
    if (name)
        t->setObjectName(QString::fromLatin1(name));
    t->setWordWrap(true);
    // Plain text is required: the notice contains a menu path in angle brackets, which rich text
    // could swallow as a tag.
    t->setTextFormat(Qt::PlainText);
    l->addWidget(t);
    auto *b = new QPushButton(Sprachtext(QStringLiteral("Meldung verstecken")), panel);
    b->setObjectName(QStringLiteral("btnVorlageHinweis"));
    QObject::connect(b, &QPushButton::clicked, panel, &QWidget::hide);
    l->addWidget(b);
    panel->hide();
}

void zeigeVorlageHinweis(QWidget *panel, int32_t x, int32_t y)
{
    panel->move(x, y);
    panel->show();
    // A wrapped text knows its height only for a width.
    const int32_t breite = std::max(panel->width(), panel->minimumWidth());
    // Without a layout this is -1, and so the size hint decides the height below.
    const int32_t hoehe = panel->layout() ? panel->layout()->totalHeightForWidth(breite) : -1;
    panel->resize(breite, std::max(hoehe, panel->sizeHint().height()));
    panel->raise();
}

} // namespace qdlabel::designer
