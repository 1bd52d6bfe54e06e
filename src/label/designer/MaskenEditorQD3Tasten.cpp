// The classic editor window: keys, mouse and drops on the sheet.
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "ui/qvBitBtn.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/LabelMaskenEigenschaften.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/designer/QvBlattAnsicht.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRotLab.h"
#include "label/formats/LabelBlattFkt.h"
#include "platform/windowmessages.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/qvEdit.h"

#include "ui/qvMenu.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdlabel {

using designer::farbe;
using designer::farbeVon;
using designer::setzeFarbe;

using designer::leererText;

// The return value steers keyPressEvent: true ends the key there, false offers it to FormKeyPress
// as a typed character and then to the base class. So a case that acts and still returns false
// does so to leave the key open for those later stages.
bool TMaskenEditor::FormKeyDown(int key, Qt::KeyboardModifiers m)
{
    TLabelMaskenEditorCtrl *s = st();
    // An edit field holding the focus keeps its keys. Without this test Delete would remove the
    // element on the sheet instead of a character in the field.
    if (!s || qobject_cast<TqvEdit *>(focusWidget()))
        return false;
    if (!blatt_->Aktelement() && s->MarkierungAus())
        return false;
    const bool pfeil =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Only Shift, Ctrl and Alt count as modifiers here. Qt also sets a keypad flag for arrows on
    // the number pad; it is outside the mask, so those arrows still move the element. Ctrl+Delete
    // ends here with false and deletes nothing.
    if ((m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
        // Arrows with a modifier move nothing but are consumed.
        if (pfeil)
            Ctrl->VerschiebeAktElement(0, 0);
        return pfeil;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter assigns the bar's values only while the button is enabled. Otherwise the key goes
        // on to FormKeyPress, where character 13 ends the text input.
        if (!btnZuweisen->isEnabled())
            return false;
        btnZuweisenClick();
        return true;
    case Qt::Key_Escape:
        s->LoescheMarkierung();
        blatt_->BeendeDrehung();
        BlattAnsicht->update();
        return false;
    case Qt::Key_Delete:
        s->Loeschen();
        BlattAnsicht->update();
        return true;
    // Each arrow moves by 2, and y grows downwards: Up passes (0, -2), Down (0, 2).
    case Qt::Key_Left:
        Ctrl->VerschiebeAktElement(-2, 0);
        return true;
    case Qt::Key_Up:
        Ctrl->VerschiebeAktElement(0, -2);
        return true;
    case Qt::Key_Right:
        Ctrl->VerschiebeAktElement(2, 0);
        return true;
    case Qt::Key_Down:
        Ctrl->VerschiebeAktElement(0, 2);
        return true;
    default:
        return false;
    }
}

// Edits the caption of the current element in place: reads it, changes it by one character, writes
// it back and mirrors it into the bar's text field. Only TQvLabel and TQvRotLab elements take
// typing; past the type check at least one of t and r is set, and t goes first wherever both could
// serve.
bool TMaskenEditor::FormKeyPress(QChar c)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s || c.isNull() || qobject_cast<TqvEdit *>(focusWidget()))
        return false;
    TQvShape *akt = blatt_->Aktelement();
    auto *t = dynamic_cast<TQvLabel *>(akt);
    auto *r = dynamic_cast<TQvRotLab *>(akt);
    if (!t && !r)
        return false;
    QString text = t ? t->Getcaption() : r->Getcaption();
    auto setze = [&](const QString &v) {
        if (t)
            t->Setcaption(v);
        else
            r->Setcaption(v);
    };
    // Takes the element off the sheet. The state owner lets go of it before Entferne, so that
    // GetObjekt() does not keep pointing to an element the sheet no longer has. Both callers
    // return without using akt, t or r again.
    auto freigeben = [&] {
        if (s->GetObjekt() == akt)
            s->SetObjekt(nullptr);
        blatt_->Entferne(akt);
        blatt_->EnableEingabe(s->Panel);
        s->AktElementInEigenschaften();
        BlattAnsicht->update();
    };
    const ushort code = c.unicode();
    if (code == 8) {
        text = designer::ohneLetztesZeichen(text);
        // A text asked at print time and a placeholder keep their element, with the mark of
        // an empty text.
        const bool bleibt = t && (t->DialogText || dynamic_cast<TQvPlatzhalter *>(t));
        if (leererText(text) && bleibt)
            text = QStringLiteral("|");
        // A lone "A" becomes empty on backspace: an element that stays gets "|", another one is
        // removed below. The test there asks for !bleibt again, so the mark "|" cannot lead to a
        // removal, however leererText rates it.
        setze(text);
        if (leererText(text) && !bleibt) {
            freigeben();
            return true;
        }
    } else if (code == 13 || code == 27) {
        if (!leererText(text))
            setze(designer::ohneSchreibmarke(text));
        // The mark comes off while the element is still on the sheet; after freigeben, akt must
        // not be touched.
        akt->SetMarkiert(false);
        if (leererText(text))
            freigeben();
        BlattAnsicht->update();
        return true;
    } else {
        setze(designer::mitZeichen(text, c, t && t->DialogText));
    }
    // Setting the bar's field must not count as an edit by the user, which would write the text
    // back to the element. The two locks and the signal blocker prevent that. The former lock
    // states are put back instead of false, so a lock set by a caller survives this call.
    const bool altText = s->TextChangeGesperrt(), altChange = s->ChangeGesperrt();
    s->SetTextChangeGesperrt(true);
    s->SetChangeGesperrt(true);
    {
        const QSignalBlocker b(eText);
        eText->setText(t ? t->Getcaption() : r->Getcaption());
    }
    s->SetChangeGesperrt(altChange);
    s->SetTextChangeGesperrt(altText);
    if (t)
        t->AnpassungCaption();
    blatt_->SetGeaendertVermerk(true);
    BlattAnsicht->update();
    return true;
}

// The order decides who gets a key: first the commands of FormKeyDown, then typing, then the base
// class. A key consumed as a command is therefore never typed as well. A null character means that
// the key gives no text.
void TMaskenEditor::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key(), e->modifiers()))
        return;
    if (const QChar c = designer::tippZeichen(e->text()); !c.isNull() && FormKeyPress(c))
        return;
    TqvForm::keyPressEvent(e);
}

// Serves three kinds of watched objects: the tool buttons, the controls of the property bar and
// the sheet view. Returning true withholds the event from its object, so the sheet cases that need
// the view's own handling call its event() themselves first.
bool TMaskenEditor::eventFilter(QObject *o, QEvent *e)
{
    TLabelMaskenEditorCtrl *s = st();
    // A button without the Tag property reads as 0. Entering button 620 opens its panel, while
    // entering one with a tag outside the three closes whichever is open.
    if (o->parent() == MaskenTools && e->type() == QEvent::Enter) {
        const int32_t t = o->property("Tag").toInt();
        ShowPanel(t == 610 || t == 620 || t == 670 ? t : 0);
        return false;
    }
    // The false lets the control still receive its focus event after the drawing has ended.
    if (e->type() == QEvent::FocusIn && o != BlattAnsicht && qobject_cast<QWidget *>(o) &&
        Eigenschaftsleiste->isAncestorOf(static_cast<QWidget *>(o))) {
        eLinksEnter();
        return false;
    }
    if (o != BlattAnsicht || !s)
        return TqvForm::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Resize:
        // The view sizes its client area first; the outline then stays centred.
        static_cast<QObject *>(BlattAnsicht)->event(e);
        zentriere();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt derives the drag enter and drag move events from QDropEvent, so one cast fits both.
        auto *d = static_cast<QDropEvent *>(e);
        if (TPlatzhalterListe::abgelegteZeile(d->mimeData()) >= 0)
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        const QPoint p = d->position().toPoint();
        if (platzhalterAbgelegt(d->mimeData(), p.x(), p.y()))
            d->acceptProposedAction();
        return true;
    }
    case QEvent::MouseMove: {
        // QWidget declares event() protected and QObject public; the cast makes the call possible,
        // and being virtual it still reaches the view's own handler. The coordinate texts below
        // are read only after the view and blattMausBewegung have had the move.
        static_cast<QObject *>(BlattAnsicht)->event(e);
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        designer::blattMausBewegung(*s, *blatt_, p.x(), p.y(), m->buttons(), m->modifiers());
        Labelx->setText(blatt_->Labelx.trimmed());
        Labely->setText(blatt_->Labely.trimmed());
        ShowPanel(0);
        BlattAnsicht->update();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        static_cast<QObject *>(BlattAnsicht)->event(e);
        // Asked after the view has handled the double click, since that may change the current
        // element.
        if (blatt_->Aktelement())
            Ctrl->StartEigenschaften(2);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        const bool auswahl = istAuswahl(s->NeuEingabe);
        if (m->button() == Qt::RightButton) {
            // An element that cannot be selected singly counts as empty sheet, so the click brings
            // the sheet's menu.
            TQvShape *el = blatt_->Elemente.FindeGeklicktes(p.x(), p.y());
            if (el && !el->EinzelnWaehlbar())
                el = nullptr;
            // The menu's commands act on the element clicked, so it becomes the current one.
            if (el && !el->Markiert()) {
                // An element already marked skips this, so a right click on a member keeps the
                // multi-selection.
                s->LoescheMarkierung();
                el->SetMarkiert(true);
                s->AktElementInEigenschaften();
            }
            QMenu *menu = !el                                  ? BlattPopup
                          : dynamic_cast<TQvPlatzhalter *>(el) ? PlatzhPopup
                                                               : Objektpopup;
            menu->popup(BlattAnsicht->mapToGlobal(p));
            return true;
        }
        // With a drawing tool the left button goes to the state owner alone and the view never
        // sees the press. A Shift click that mitUmschaltMarkieren declines falls through to the
        // view as a normal click.
        if (!auswahl && m->button() == Qt::LeftButton)
            s->BlattMouseDown(p.x(), p.y());
        else if (auswahl && m->button() == Qt::LeftButton && (m->modifiers() & Qt::ShiftModifier) &&
                 designer::mitUmschaltMarkieren(*s, *blatt_, p.x(), p.y()))
            ; // the element joined the multi-selection
        else
            static_cast<QObject *>(BlattAnsicht)->event(e);
        BlattAnsicht->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        static_cast<QObject *>(BlattAnsicht)->event(e);
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            const QPoint p = m->position().toPoint();
            // The tool is copied before blattMausLos runs, and both tests below use the copy, so a
            // change of NeuEingabe during that call does not alter their outcome.
            const enumNeuEingabe tool = s->NeuEingabe;
            if (designer::blattMausLos(*s, *blatt_, p.x(), p.y()) && !istAuswahl(tool))
                blatt_->SetGeaendertVermerk(true);
            // Shapes drawn by dragging end their tool; texts, polylines, symbols and
            // pictures keep theirs.
            if (ziehtForm(tool))
                s->NeuEingabe = eNeuEingabeNichts;
            s->AuswahlNachLoslassen();
        }
        s->AktElementInEigenschaften();
        BlattAnsicht->update();
        return true;
    }
    default:
        return TqvForm::eventFilter(o, e);
    }
}

bool TMaskenEditor::event(QEvent *e)
{
    // The type is compared first, because msg exists only in this event class. The message counts
    // as handled even without a state owner.
    if (e->type() == qdplatform::WindowMessageEvent::eventType() &&
        static_cast<qdplatform::WindowMessageEvent *>(e)->msg ==
            qdplatform::qdmsg::AktElementInEigenschaften) {
        if (TLabelMaskenEditorCtrl *s = st())
            s->AktElementInEigenschaften();
        return true;
    }
    return TqvForm::event(e);
}

void TMaskenEditor::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    if (x() < 0)
        move(0, y());
    // Small screens: the controller moves the bar's right part below.
    const QScreen *bildschirm = screen();
    // The left edge of btnWeitere in window coordinates. With rechts at 900, a screen 960 wide is
    // below both 1000 and 970 and the right part moves; at 980 it stays.
    const int32_t rechts = btnWeitere ? btnWeitere->mapTo(this, QPoint(0, 0)).x() : 0;
    if (bildschirm && bildschirm->geometry().width() < 1000 &&
        bildschirm->geometry().width() < rechts + 70)
        if (TLabelMaskenEditorCtrl *s = st())
            s->setzeumaufklein(this, 0, rechts);
}

bool TMaskenEditor::platzhalterAbgelegt(const QMimeData *daten, int32_t x, int32_t y)
{
    TLabelMaskenEditorCtrl *s = st();
    const int32_t index = TPlatzhalterListe::abgelegteZeile(daten);
    if (!s || index < 0)
        return false;
    const QStringList liste = PlatzhalterListe->eintraege();
    // The bounds test stands before the access to liste[index]. Headings of the list are not
    // placeholders and cannot be placed.
    const bool ok = index < liste.size() && !TPlatzhalterListe::istUeberschrift(liste[index]);
    if (!ok || !s->CreatePlatzhalter(x, y, liste, index))
        return false;
    BlattAnsicht->update();
    return true;
}

} // namespace qdlabel
