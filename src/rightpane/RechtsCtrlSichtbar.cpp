// Showing, hiding, enabling and disabling elements after the build, by bound variable or by
// element id; the flags in the element list keep the state for the next build.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvCheckListBox.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace qdrechts::intern;

namespace {

// A grid that is also a TGridCheckPanel is excluded here, because check panels are matched by
// their own branches. A null pointer yields false, so callers may pass a parentWidget() result
// unchecked.
bool istBeschriftungsZeile(const QWidget *w)
{
    return qobject_cast<const TStackPanel *>(w) ||
           (qobject_cast<const TGridZeilePanel *>(w) && !qobject_cast<const TGridCheckPanel *>(w));
}

// Membership test that lets the callers below write a set of element types inline.
bool einer(enumRechtsCtrlFeldTyp t, std::initializer_list<enumRechtsCtrlFeldTyp> arten)
{
    for (const auto a : arten)
        if (a == t)
            return true;
    return false;
}

// Writes one position of a flag string in which a missing character counts as '1'. A string that
// is too short is first filled with '1' up to pos, so no other entry changes its meaning: "10"
// with pos 4 and an = false grows to "10111" and ends as "10110". pos must not be negative.
void setzeZeichen(QString &flags, qsizetype pos, bool an)
{
    if (flags.size() <= pos)
        flags += QString(pos + 1 - flags.size(), QLatin1Char('1'));
    flags[pos] = an ? QLatin1Char('1') : QLatin1Char('0');
}

// Check boxes and radio buttons are covered by the QAbstractButton cast. A null cell or any other
// widget gives an empty string, so an empty search caption also matches a row without a caption
// widget.
QString zellText(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return QString();
}

// Row of a check grid whose caption is s: the column-0 text with one column, else the label
// in column 1; -1 when there is none.
int32_t checkZeile(const TGridCheckPanel *p, const QString &s)
{
    const bool zwei = p->Spalten().size() > 1;
    // The first matching row wins, so of two rows with the same caption only the upper one is
    // found.
    for (int32_t z = 0; z < p->Zeilen(); ++z)
        if (zellText(p->Zelle(z, zwei ? 1 : 0)) == s)
            return z;
    return -1;
}

// Switches one row as a unit: the control in column 0 and, if there is one, the label in column 1.
// enabled picks the property, wert is the value it gets; empty cells are passed over.
void checkZeileSetzen(TGridCheckPanel *p, int32_t z, bool enabled, bool wert)
{
    for (int32_t sp = 0; sp < qMin<qsizetype>(2, p->Spalten().size()); ++sp)
        if (QWidget *c = p->Zelle(z, sp))
            enabled ? c->setEnabled(wert) : c->setVisible(wert);
}

// The controls that the by-id operations act on.
bool passtNachID(const QWidget *w, const TRechtsCtrlRec &r)
{
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    // The parent tells a free-standing check box or radio button from one inside a check panel.
    // The inner ones are rejected, so that the operation acts on the panel as a whole.
    const QWidget *eltern = w->parentWidget();
    return istBeschriftungsZeile(w) || (qobject_cast<const QLabel *>(w) && t == eRechtsCtrlLabel) ||
           (qobject_cast<const QCheckBox *>(w) && !qobject_cast<const TGridCheckPanel *>(eltern) &&
            t == eRechtsCtrlCheckbox) ||
           (qobject_cast<const QRadioButton *>(w) &&
            !qobject_cast<const TGridCheckPanel *>(eltern) && t == eRechtsCtrlRadiobutton) ||
           (qobject_cast<const TGridCheckPanel *>(w) &&
            einer(t, {eRechtsCtrlCheckbox, eRechtsCtrlRadiobutton})) ||
           (qobject_cast<const QPushButton *>(w) && t == eRechtsCtrlBtn) ||
           (qobject_cast<const TToggleSwitch *>(w) && t == eRechtsCtrlSwitch) ||
           (!qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QLabel *>(w) &&
            (r.Feldattribut == eRechtsCtrlGruppeBtn || r.Feldattribut == eRechtsCtrlKapitel ||
             r.Feldattribut == eRechtsCtrlAbsatz));
}

} // namespace

// Flattens the controls of the seven binding areas into one list. Most callers stop at the first
// control that suits them, so the area order decides which one is changed when several carry the
// same element.
QList<QWidget *> TRechtsCtrlInterface::sichtbarkeitsControls(bool nachID) const
{
    // Lookups by variable visit area 1 before area 0, lookups by id go in plain order.
    // VisibleChecklistboxElement repeats this order and has to stay in step with it.
    static const int32_t varFolge[7] = {1, 0, 2, 3, 4, 5, 6};
    static const int32_t idFolge[7] = {0, 1, 2, 3, 4, 5, 6};
    QList<QWidget *> r;
    for (const int32_t b : nachID ? idFolge : varFolge)
        r += bindungsControls(b);
    return r;
}

int32_t TRechtsCtrlInterface::gebundenesElement(const QWidget *w, const void *varpointer) const
{
    // Tags hold the element index plus one: tag 5 means arr[4], and tag 0 gives -1 and is rejected
    // by the range check.
    const int32_t id = tagVon(w) - 1;
    return id >= 0 && id < arr.size() && arr[id].varpointer == varpointer ? id : -1;
}

// Pairs each control with its index in arr, so callers can reach the record without decoding the
// tag again.
QList<std::pair<QWidget *, int32_t>>
TRechtsCtrlInterface::gebundeneControls(const void *varpointer) const
{
    QList<std::pair<QWidget *, int32_t>> r;
    // Without this check a null pointer would match the elements that have no bound variable.
    if (!varpointer)
        return r;
    for (QWidget *w : sichtbarkeitsControls(false))
        if (const int32_t id = gebundenesElement(w, varpointer); id >= 0)
            r.append({w, id});
    return r;
}

// Goes through the controls bound to the variable and acts on the first whose widget class fits
// the element type. Both must agree, since one element can be represented by several widgets with
// the same binding. The flag in arr changes only when such a control is found.
void TRechtsCtrlInterface::EnableElement(void *varpointer, bool e)
{
    for (const auto &[w, id] : gebundeneControls(varpointer)) {
        const enumRechtsCtrlFeldTyp t = arr[id].Feldtyp;
        QList<QWidget *> ziele;
        if (qobject_cast<QLineEdit *>(w) && einer(t, {eRechtsCtrlEdit, eRechtsCtrlLabelEdit,
                                                      eRechtsCtrlDatum, eRechtsCtrlLabelDatum}))
            ziele << w;
        else if (qobject_cast<QComboBox *>(w) &&
                 einer(t, {eRechtsCtrlComboedit, eRechtsCtrlLabelComboedit, eRechtsCtrlComboauswahl,
                           eRechtsCtrlLabelComboauswahl}))
            ziele << w;
        else if (qobject_cast<QCheckBox *>(w) && t == eRechtsCtrlLabelCheckbox)
            ziele << w;
        else if (auto *cp = qobject_cast<TGridCheckPanel *>(w);
                 cp && einer(t, {eRechtsCtrlCheckbox, eRechtsCtrlRadiobutton})) {
            // Only row 0 is switched here; other rows are reached by caption through
            // EnableChecklistboxElement.
            if (QWidget *a = cp->Zelle(0, 0))
                ziele << a;
            if (cp->Spalten().size() > 1)
                if (QWidget *b = cp->Zelle(0, 1))
                    ziele << b;
        } else if (qobject_cast<QTableWidget *>(w) && t == eRechtsCtrlEditgrid)
            ziele << w;
        else if (qobject_cast<TqvCheckListBox *>(w) &&
                 einer(t, {eRechtsCtrlChecklistBox, eRechtsCtrlLabelChecklistBox,
                           eRechtsCtrlChecklistGrid}))
            ziele << w;
        else if (qobject_cast<QListWidget *>(w) && !qobject_cast<TqvCheckListBox *>(w) &&
                 einer(t, {eRechtsCtrlDoppelListBox, eRechtsCtrlLabelListBox, eRechtsCtrlListBox}))
            ziele << w;
        else if (qobject_cast<TRadioGroup *>(w) &&
                 einer(t, {eRechtsCtrlRadiogroup, eRechtsCtrlLabelRadiogroup}))
            ziele << w;
        else if (qobject_cast<TToggleSwitch *>(w) &&
                 einer(t, {eRechtsCtrlSwitch, eRechtsCtrlLabelSwitch})) {
            ziele << w;
            // For a switch with a label, the row of the parent grid holding the switch in column 1
            // is searched, and the label in column 0 of that row is switched along with it.
            auto *zeile = qobject_cast<TGridZeilePanel *>(w->parentWidget());
            if (t == eRechtsCtrlLabelSwitch && zeile)
                for (int32_t z = 0; z < zeile->Zeilen(); ++z)
                    if (zeile->Zelle(z, 1) == w)
                        if (QWidget *label = zeile->Zelle(z, 0))
                            ziele << label;
        } else if (qobject_cast<QPlainTextEdit *>(w) && t == eRechtsCtrlMemo)
            ziele << w;
        else if (qobject_cast<TqvPaintPanel *>(w) &&
                 einer(t, {eRechtsCtrlFarbfeld, eRechtsCtrlSchriftfeld}))
            ziele << w;
        // A bound control of an unsuitable class is no reason to stop; a later one may fit.
        if (ziele.isEmpty())
            continue;
        arr[id].enabled = e;
        for (QWidget *z : ziele)
            z->setEnabled(e);
        return;
    }
}

// Enables or disables a single entry, found by its caption, in a check list or check panel. The
// search ends at the first control that contains the entry.
void TRechtsCtrlInterface::EnableChecklistboxElement(void *varpointer, const QString &s, bool e)
{
    for (const auto &[w, id] : gebundeneControls(varpointer)) {
        if (auto *l = qobject_cast<TqvCheckListBox *>(w)) {
            // The flag position is the entry's place in Caption, not its row in the widget, so the
            // two are looked up separately. With entries A, B, C, an empty itemenabled and s = B,
            // disabling leaves "10"; C has no character and still counts as enabled. Equal
            // captions all get the flag.
            const QStringList alle = kommaText(arr[id].Caption);
            for (qsizetype p = 0; p < alle.size(); ++p)
                if (alle[p] == s)
                    setzeZeichen(arr[id].itemenabled, p, e);
            for (int32_t k = 0; k < l->count(); ++k) {
                QListWidgetItem *it = l->item(k);
                if (it->text() != s)
                    continue;
                // Only the enabled bit changes; the item's other flags, such as being checkable,
                // are kept.
                it->setFlags(e ? it->flags() | Qt::ItemIsEnabled
                               : it->flags() & ~Qt::ItemIsEnabled);
                return;
            }
        } else if (auto *cp = qobject_cast<TGridCheckPanel *>(w)) {
            // In a check panel the change goes to the row's widgets only; itemenabled is not
            // written.
            const int32_t z = checkZeile(cp, s);
            if (z >= 0) {
                checkZeileSetzen(cp, z, true, e);
                return;
            }
        }
    }
}

// Walks the areas itself instead of using gebundeneControls, because the layout afterwards needs
// the container of the area in which the control was found.
void TRechtsCtrlInterface::VisibleChecklistboxElement(void *varpointer, const QString &s, bool v,
                                                      bool aktualisieren)
{
    // gebundenesElement compares pointers only, so null has to be turned away here.
    if (!varpointer)
        return;
    static const int32_t varFolge[7] = {1, 0, 2, 3, 4, 5, 6};
    for (const int32_t b : varFolge) {
        QWidget *bereich = BereichsContainer(b);
        for (QPointer<QWidget> w : bindungsControls(b)) {
            if (!w)
                continue;
            const int32_t id = gebundenesElement(w, varpointer);
            if (id < 0)
                continue;
            if (qobject_cast<TqvCheckListBox *>(w)) {
                const QStringList alle = kommaText(arr[id].Caption);
                for (qsizetype p = 0; p < alle.size(); ++p)
                    if (alle[p] == s)
                        setzeZeichen(arr[id].itemvisible, p, v);
                // For a check list only itemvisible has been changed so far. The visible list
                // follows when DatenInForm refills it, so with aktualisieren = false the call just
                // records the state.
                if (aktualisieren) {
                    DatenInForm(varpointer);
                    Layout(-1, nullptr, bereich);
                }
            } else if (auto *cp = qobject_cast<TGridCheckPanel *>(w.data())) {
                const int32_t z = checkZeile(cp, s);
                if (z >= 0) {
                    // A check panel row is shown or hidden directly, without a flag, and then only
                    // its own panel needs refitting.
                    checkZeileSetzen(cp, z, false, v);
                    if (aktualisieren)
                        m_layout->fitteZeile(cp);
                    return;
                }
            }
        }
    }
}

// Acts on the first bound control that fits its element type, as EnableElement does, but may
// choose the surrounding row as the target instead of the control.
void TRechtsCtrlInterface::VisibleElement(void *varpointer, bool v)
{
    for (const auto &[w, id] : gebundeneControls(varpointer)) {
        TRechtsCtrlRec &r = arr[id];
        const enumRechtsCtrlFeldTyp t = r.Feldtyp;
        // Switches and check boxes belonging to a group or chapter button keep their state in
        // nZusVisible, which is inverted: hiding sets it to true. visible stays untouched.
        if ((qobject_cast<TToggleSwitch *>(w) || qobject_cast<QCheckBox *>(w)) &&
            (r.Feldattribut == eRechtsCtrlGruppeBtn || r.Feldattribut == eRechtsCtrlKapitelBtn)) {
            r.nZusVisible = !v;
            w->setVisible(v);
            return;
        }
        QWidget *ziel = nullptr;
        bool zeileFitten = false;
        if (istBeschriftungsZeile(w))
            ziel = w;
        else if (qobject_cast<QLineEdit *>(w)) {
            if (einer(t, {eRechtsCtrlEdit, eRechtsCtrlDatum}))
                ziel = w;
            else if (einer(t, {eRechtsCtrlLabelEdit, eRechtsCtrlLabelDatum}) &&
                     istBeschriftungsZeile(w->parentWidget()) &&
                     qobject_cast<TGridZeilePanel *>(w->parentWidget())) {
                // An edit with a label is hidden through its row, so that the label disappears
                // with it. The row must then be refitted.
                ziel = w->parentWidget();
                zeileFitten = true;
            }
        } else if (qobject_cast<QComboBox *>(w) &&
                   einer(t, {eRechtsCtrlComboedit, eRechtsCtrlComboauswahl}))
            ziel = w;
        else if ((qobject_cast<QCheckBox *>(w) || qobject_cast<TGridCheckPanel *>(w)) &&
                 t == eRechtsCtrlCheckbox)
            ziel = w;
        else if ((qobject_cast<QRadioButton *>(w) || qobject_cast<TGridCheckPanel *>(w)) &&
                 t == eRechtsCtrlRadiobutton)
            ziel = w;
        else if ((qobject_cast<QTableWidget *>(w) && t == eRechtsCtrlEditgrid) ||
                 (qobject_cast<TqvCheckListBox *>(w) &&
                  einer(t, {eRechtsCtrlChecklistBox, eRechtsCtrlChecklistGrid})) ||
                 (qobject_cast<TControlList *>(w) && t == eRechtsCtrlControlList) ||
                 (qobject_cast<TRadioGroup *>(w) && t == eRechtsCtrlRadiogroup) ||
                 (qobject_cast<TToggleSwitch *>(w) && t == eRechtsCtrlSwitch) ||
                 (qobject_cast<QPlainTextEdit *>(w) && t == eRechtsCtrlMemo))
            ziel = w;
        // Nothing is recorded for a control that does not fit; the next bound one is tried.
        if (!ziel)
            continue;
        r.visible = v;
        ziel->setVisible(v);
        if (zeileFitten)
            m_layout->fitteZeile(ziel);
        return;
    }
}

// Shared body of the two by-id operations; sichtbar selects visibility or enabling. ID is the
// index in arr, and values below 1 are ignored, so element 0 cannot be changed this way.
void TRechtsCtrlInterface::setzeNachID(int32_t ID, bool v, bool aktualisieren, bool sichtbar)
{
    if (ID < 1)
        return;
    for (QWidget *w : sichtbarkeitsControls(true)) {
        // The range check must come before arr[ID] is read.
        if (tagVon(w) - 1 != ID || ID >= arr.size() || !passtNachID(w, arr[ID]))
            continue;
        if (sichtbar)
            w->setVisible(v);
        else
            w->setEnabled(v);
        break;
    }
    // The flag is set whether or not a control shows the element.
    if (ID < arr.size())
        (sichtbar ? arr[ID].visible : arr[ID].enabled) = v;
    // Refills and lays out everything, even if no control matched, since the changed flag may
    // affect what is shown.
    if (aktualisieren) {
        DatenInForm();
        Layout(0, nullptr);
    }
}

void TRechtsCtrlInterface::VisibleElementByID(int32_t ID, bool v, bool aktualisieren)
{
    setzeNachID(ID, v, aktualisieren, true);
}

void TRechtsCtrlInterface::EnableElementByID(int32_t ID, bool v, bool aktualisieren)
{
    setzeNachID(ID, v, aktualisieren, false);
}

// Changes the flags only and leaves the widgets alone. Unlike the by-id calls above it accepts
// index 0. vzusatz is stored inverted in nZusVisible.
void TRechtsCtrlInterface::VisibleElementByIDinArr(int32_t ID, bool v, bool vzusatz)
{
    if (ID < 0 || ID >= arr.size())
        return;
    arr[ID].visible = v;
    arr[ID].nZusVisible = !vzusatz;
}

// Toggles a chapter from code by running the click handler of its switch, so both ways share the
// same logic. 0 means no chapter.
void TRechtsCtrlInterface::KapitelEinAus(int32_t BtnID)
{
    if (BtnID == 0)
        return;
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.KapitelEinAus (Form_SplitViewRechtsInner)");
    // The result records whether this call took the drawing lock and is handed back on release,
    // together with the same caller name.
    const bool genommen = sperreZeichnen(caller);
    // The guard releases the lock on every way out, including the return inside the loop.
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, caller); });
    for (QWidget *w : sichtbarkeitsControls(true)) {
        const int32_t id = tagVon(w) - 1;
        // Buttons and labels can carry the same tag; the handler is to receive the chapter's other
        // control.
        if (id != BtnID || id >= arr.size() || arr[id].Feldattribut != eRechtsCtrlKapitelBtn ||
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w))
            continue;
        rufe(QStringLiteral("KapitelSchalterOnClick"))(w);
        return;
    }
}
