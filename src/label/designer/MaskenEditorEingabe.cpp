// The editor form's input: tool choice and the tool strip's drop-down panels, mouse moves and
// releases on the sheet, keys and typing, and the zoom.
#include "base/Sprache.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/QvLineal.h"
#include "label/druck/PrintSS.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvTextfeld.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdlabel::designer {

// The tool a drop-down row or menu item with this Tag starts.
enumNeuEingabe werkzeugVonTag(int32_t tag)
{
    switch (tag) {
    case 611:
        return eNeuEingabeTextLabel;
    case 612:
        return eNeuEingabeTextDialog;
    case 613:
        return eNeuEingabeTextRund;
    case 614:
        return eNeuEingabeTextFeld;
    case 621:
        return eNeuEingabeFormLinie;
    case 622:
        return eNeuEingabeFormRechteck;
    case 623:
        return eNeuEingabeFormPolyLinie;
    case 624:
        return eNeuEingabeFormKreis;
    case 625:
        return eNeuEingabeFormPolygon;
    case 626:
        return eNeuEingabeFormRundRechteck;
    case 627:
        return eNeuEingabeFormEllipse;
    case 628:
        return eNeuEingabeFormWelle;
    case 630:
        return eNeuEingabeFormSpule;
    case 631:
        return eNeuEingabeFormKKreuz;
    default:
        return eNeuEingabeNichts;
    }
}

uint8_t zoomVonTag(int32_t tag)
{
    static constexpr uint8_t kZoom[] = {1, 2, 4, 3};
    return tag >= 671 && tag <= 674 ? kZoom[tag - 671] : 0;
}

bool leererText(const QString &c)
{
    const QString t = c.trimmed();
    return t.isEmpty() || t == QLatin1String("|");
}

QString ohneSchreibmarke(QString s)
{
    if (s.endsWith(QLatin1Char('|')))
        s.chop(1);
    return s;
}

QString mitZeichen(const QString &s, QChar c, bool abfrage)
{
    if (abfrage && s == QLatin1String("Abfrage|"))
        return QString(c);
    return ohneSchreibmarke(s) + c;
}

QString ohneLetztesZeichen(QString s)
{
    s = ohneSchreibmarke(s);
    s.chop(1);
    return s;
}

QChar tippZeichen(const QString &t)
{
    if (t.size() != 1)
        return QChar();
    const QChar c = t.at(0);
    const ushort u = c.unicode();
    return c.isPrint() || u == 8 || u == 13 || u == 27 ? c : QChar();
}

QString memoText(const QPlainTextEdit &memo)
{
    return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void zeigeMemoText(QPlainTextEdit &memo, const QString &text)
{
    QString zeilen = text;
    zeilen.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (memo.toPlainText() != zeilen)
        memo.setPlainText(zeilen);
}

} // namespace qdlabel::designer

namespace qdlabel {

using designer::leererText;
using designer::ohneLetztesZeichen;
using designer::ohneSchreibmarke;
using designer::tippZeichen;
using designer::werkzeugVonTag;

namespace {

// The tools whose press on the sheet starts a shape that the release finishes.
bool erzeugtForm(enumNeuEingabe e)
{
    return istTextWerkzeug(e) || ziehtForm(e);
}

struct PanelZeile
{
    int32_t tag;
    const char *text;
};

} // namespace

// ---- tool choice

void TMaskenEditorqd4::baueWerkzeugpanels()
{
    static const struct
    {
        const char *name;
        int32_t tag;
        std::initializer_list<PanelZeile> zeilen;
    } kPanels[] = {
        {"paneltextmenue",
         610,
         {{611, "normaler Text"},
          {614, "Textfeld"},
          {613, "Text am Kreis"},
          {612, "Eingabe beim Druck"}}},
        {"panelsymbolmenue",
         620,
         {{621, "Linie"},
          {623, "Polylinie"},
          {622, "Rechteck"},
          {626, "abgerundetes Rechteck"},
          {624, "Kreis"},
          {627, "Ellipse"},
          {625, "Polygon"},
          {628, "Welle"},
          {630, "Spule"}}},
        {"panelbildmenue", 660, {{661, "Bild laden"}, {662, "Bild einscannen"}}},
        {"panelzoommenue",
         670,
         {{671, "Zoom +"}, {672, "Zoom -"}, {673, "Zoom gesamte Seite"}, {674, "Zoom 1:1"}}},
    };
    for (const auto &p : kPanels) {
        auto *f = new QFrame(pFormMaskeneditor);
        f->setObjectName(QString::fromLatin1(p.name));
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(1);
        f->setAutoFillBackground(true);
        f->setProperty("Tag", 222000 + p.tag);
        auto *l = new QVBoxLayout(f);
        l->setContentsMargins(1, 1, 1, 1);
        l->setSpacing(0);
        for (const PanelZeile &z : p.zeilen) {
            auto *b = new QToolButton(f);
            b->setText(Sprachtext(QString::fromUtf8(z.text)));
            b->setProperty("Tag", z.tag);
            b->setAutoRaise(true);
            b->setFixedHeight(25);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(b, &QToolButton::clicked, this, [this, t = z.tag] { ToolBClick(t); });
            l->addWidget(b);
        }
        f->adjustSize();
        f->hide();
        Werkzeugpanels.push_back(f);
    }
}

void TMaskenEditorqd4::ShowPanel(int32_t tag)
{
    QWidget *knopf = nullptr;
    if (tag != 0)
        for (QToolButton *b : panellinks_->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                knopf = b;
    for (QWidget *p : Werkzeugpanels) {
        const bool an = tag != 0 && p->property("Tag").toInt() % 1000 == tag;
        if (an && knopf) {
            const QPoint o = knopf->mapTo(pFormMaskeneditor, QPoint(knopf->width(), 0));
            const int32_t s = std::max(1, logicalDpiX());
            p->move(o.x() + 4 * s / 96, o.y() + 5 * s / 96);
            p->raise();
        }
        if (p->isHidden() == an)
            p->setVisible(an);
    }
}

void TMaskenEditorqd4::beendePolylinie()
{
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    const bool zeichnet = designer::zeichnetPolylinie(st.NeuEingabe) &&
                          dynamic_cast<TQvPolyLinie *>(blatt_->Aktelement());
    designer::beendePolylinie(st, *blatt_);
    // The finished polyline is a step of its own.
    if (zeichnet && dynamic_cast<TQvPolyLinie *>(blatt_->Aktelement()))
        Ctrl->Saveundo();
}

void TMaskenEditorqd4::ToolBClick(int32_t tag)
{
    if (!Ctrl || !Ctrl->Ctrl)
        return;
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    // A pending entry in a panel field is applied as the field loses the focus.
    if (QWidget *f = Ctrl->MEGetAktiveControl())
        f->clearFocus();
    werkzeugWechsel(st);
    st.BlattCursor = 0;
    SetzeBlattCursor(0);
    blatt_->CursorHilfslinien(true);
    PlatzhalterWahlEnde();
    switch (tag) {
    case 610:
    case 620:
    case 660:
    case 670:
        // The buttons of a group open their drop-down panel when clicked, too.
        ShowPanel(tag);
        break;
    case 681: {
        // Opens or closes the placeholder list; opening fills it with the logbook's fields.
        QStringList eintraege;
        st.PlatzhalterEingabe(eintraege);
        SetPlatzhalterliste_items(eintraege);
        // A label without logbook may have been bound on the way.
        QString logbuch, name;
        st.getAktLogbuchLabelName(logbuch, name);
        lDatei->setText(logbuch);
        break;
    }
    case 605:
        st.ResetAktElement(false, false, false, false, false, false);
        st.SetAktElement();
        break;
    case 641:
        Ctrl->SymbolEingabe();
        break;
    case 661:
        Ctrl->BildEingabe();
        break;
    case 662:
        Ctrl->BildScan();
        break;
    case 694:
        // The test print asks for the printer first; cancelling prints nothing.
        if (qdprint::oPrintSS().DoPrintSetupDialog()) {
            st.ResetAktElement(false, false, false, false, false, false);
            st.MaskDruck();
        }
        break;
    case 726:
        st.MarkiereAlles();
        break;
    default:
        if (const enumNeuEingabe e = werkzeugVonTag(tag); e != eNeuEingabeNichts)
            st.NeuEingabeStart(e);
        else if (const uint8_t z = designer::zoomVonTag(tag))
            st.Zoom(z);
        break;
    }
    st.AktElementInEigenschaften();
    BlattAnsicht->update();
}

// ---- mouse

void TMaskenEditorqd4::BlattMouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers m)
{
    designer::blattMausBewegung(*Ctrl->Ctrl, *blatt_, x, y, buttons, m);
    ShowPanel(0);
}

void TMaskenEditorqd4::BlattMouseUp(int32_t x, int32_t y)
{
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    const enumNeuEingabe tool = st.NeuEingabe;
    TQvShape *vorher = blatt_->Aktelement();
    if (!designer::blattMausLos(st, *blatt_, x, y))
        return;
    // A shape dragged out by a drawing tool: the panel shows its size, and drawing it is a
    // step of its own. A polyline is a step once it is finished, a text once it is typed.
    TQvShape *akt = blatt_->Aktelement();
    if (!akt || akt != vorher || !erzeugtForm(tool))
        return;
    st.AktElementInEigenschaften();
    if (auto *t = dynamic_cast<TQvLabel *>(akt); t && leererText(t->Getcaption()))
        return;
    if (auto *r = dynamic_cast<TQvRotLab *>(akt); r && leererText(r->Getcaption()))
        return;
    Ctrl->Saveundo();
}

bool TMaskenEditorqd4::ShapeMouseDownMitUmschalt(int32_t x, int32_t y)
{
    return designer::mitUmschaltMarkieren(*Ctrl->Ctrl, *blatt_, x, y);
}

// ---- keys

bool TMaskenEditorqd4::tippfeldHatFokus() const
{
    QWidget *f = Ctrl ? Ctrl->MEGetAktiveControl() : nullptr;
    return qobject_cast<TqvEdit *>(f) || (f && f == eLabelzoom);
}

bool TMaskenEditorqd4::FormKeyDown(int key, Qt::KeyboardModifiers m)
{
    if (!Ctrl || !Ctrl->Ctrl)
        return false;
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    // Panel fields and the zoom field keep their keys; Enter, which the zoom field has
    // applied, goes no further.
    if (tippfeldHatFokus())
        return Ctrl->MEGetAktiveControl() == eLabelzoom &&
               (key == Qt::Key_Return || key == Qt::Key_Enter);
    TQvShape *akt = blatt_->Aktelement();
    TqvMark *mark = blatt_->Markierung();
    if (!akt && !(mark && mark->IstGruppe()))
        return false;
    m &= ~Qt::KeypadModifier;
    const bool pfeil = key >= Qt::Key_Left && key <= Qt::Key_Down;
    int32_t schritt = 0;
    if (m == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Applying the panel stores the step.
            designer::beendePolylinie(st, *blatt_);
            btnZuweisenClick();
            return true;
        case Qt::Key_Escape:
            st.LoescheMarkierung();
            blatt_->BeendeDrehung();
            beendePolylinie();
            BlattAnsicht->update();
            return false;
        case Qt::Key_Delete:
            st.Loeschen();
            return true;
        default:
            schritt = 2;
            break;
        }
    } else if (m == Qt::ControlModifier) {
        schritt = 1;
    }
    if (!pfeil)
        return false;
    const int32_t dx = key == Qt::Key_Left ? -schritt : key == Qt::Key_Right ? schritt : 0;
    const int32_t dy = key == Qt::Key_Up ? -schritt : key == Qt::Key_Down ? schritt : 0;
    if (dx != 0 || dy != 0)
        st.VerschiebeAktElement(dx, dy);
    return true;
}

bool TMaskenEditorqd4::FormKeyPress(QChar c)
{
    if (!Ctrl || !Ctrl->Ctrl || c.isNull())
        return false;
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    if (tippfeldHatFokus())
        return false;
    TQvShape *akt = blatt_->Aktelement();
    const ushort code = c.unicode();
    auto freigeben = [&](TQvShape *el) {
        if (st.GetObjekt() == el)
            st.SetObjekt(nullptr);
        blatt_->Entferne(el);
        st.AktElementInEigenschaften();
        BlattAnsicht->update();
    };
    // The panel follows the typed text and the size it grew to, so that applying the panel
    // (Enter, leaving a field) does not shrink the element back to its first size.
    auto zeigeText = [&] {
        const bool alt = st.TextChangeGesperrt();
        st.SetTextChangeGesperrt(true);
        st.AktElementInEigenschaften();
        st.SetTextChangeGesperrt(alt);
    };
    // Enter or Escape ends the typing; an empty text goes.
    auto beende = [&](TQvShape *el, const QString &s) {
        el->SetMarkiert(false);
        if (leererText(s))
            freigeben(el);
        else if (code == 27)
            Ctrl->Saveundo(); // Enter applied the panel, which stored the step
        BlattAnsicht->update();
        return true;
    };
    // The typed text is the caption as it is: a typing mark "|" of a fresh text (or of an older
    // design) goes with the first key and never stays behind in the element.
    auto getippt = [&](const QString &s, bool abfrage) {
        if (code == 8)
            return ohneLetztesZeichen(s);
        return designer::mitZeichen(s, c, abfrage);
    };
    if (auto *r = dynamic_cast<TQvRotLab *>(akt)) {
        QString s = r->Getcaption();
        if (code == 13 || code == 27) {
            r->Setcaption(ohneSchreibmarke(s));
            return beende(r, s);
        }
        s = getippt(s, false);
        r->Setcaption(s);
        if (code == 8 && leererText(s)) {
            freigeben(r);
            return true;
        }
        zeigeText();
        blatt_->SetGeaendertVermerk(true);
        BlattAnsicht->update();
        return true;
    }
    if (dynamic_cast<TqvTextfeld *>(akt)) {
        // Enter has applied the panel and Esc ends the input: only characters go into the
        // text.
        if (etextfeld->hasFocus() || !c.isPrint())
            return false;
        etextfeld->setPlainText(etextfeld->toPlainText() + c);
        etextfeld->moveCursor(QTextCursor::End);
        etextfeld->setFocus();
        return true;
    }
    if (auto *t = dynamic_cast<TQvLabel *>(akt)) {
        QString s = t->Getcaption();
        const bool bleibt = t->DialogText || dynamic_cast<TQvPlatzhalter *>(t);
        if (code == 13 || code == 27) {
            if (!leererText(s) && s.endsWith(QLatin1Char('|'))) {
                t->Setcaption(ohneSchreibmarke(s));
                t->AnpassungCaption();
            }
            return beende(t, s);
        }
        s = getippt(s, t->DialogText);
        if (code == 8 && leererText(s)) {
            if (!bleibt) {
                t->Setcaption(s);
                freigeben(t);
                return true;
            }
            // A placeholder or a text asked for at print time stays, with the mark of an
            // empty text to be found by.
            s = QStringLiteral("|");
        }
        t->Setcaption(s);
        t->AnpassungCaption();
        zeigeText();
        blatt_->SetGeaendertVermerk(true);
        BlattAnsicht->update();
        return true;
    }
    return false;
}

bool TMaskenEditorqd4::editorTaste(QKeyEvent *e)
{
    // The key goes down first; its character follows even when the key was swallowed.
    const bool unten = FormKeyDown(e->key(), e->modifiers());
    const QChar c = tippZeichen(e->text());
    return (!c.isNull() && FormKeyPress(c)) || unten;
}

// ---- zoom

void TMaskenEditorqd4::ZoomProzent(double p, int32_t x, int32_t y)
{
    if (!zoomeAnsicht(p, x, y))
        return;
    LinealOben->update();
    LinealLinks->update();
    eLabelzoom->setText(QString::number(std::nearbyint(p), 'f', 0));
    BlattAnsicht->update();
}

} // namespace qdlabel
