// The panel's sort and view choices, its layouts and the direct edit.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

// Empty unless the table's driver has an SqLiteTreiber, so the comparisons with "VXCI" further
// down fail for other drivers.
QString TqvBrow::tabellenName() const
{
    TdbTreiber *tr = TabellenTreiber();
    return tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getTabelleName() : QString();
}

// The path taken by the entries of the sort menu. All three flags are true: the display is updated
// and the range belonging to the choice replaces the present one.
void TqvBrow::SortListChange(QObject *Sender)
{
    SortListChangePrim(Sender, true, true, true, 0);
}

// Brings menu, button and combo to the same choice, then turns the choice into a key number and
// range through SortList2Key and re-sorts or repositions the browser. With a null sender, as from
// ResetBrow, no control is synchronised and the choice already marked counts. With updatebrowser
// false only the key number is set.
void TqvBrow::SortListChangePrim(QObject *sender, bool updatebrowser, bool resetkeys,
                                 bool aktualisierebrowser, uint8_t)
{
    if (!PBrowser)
        return;
    trace(QStringLiteral("TqvBrow.SortListChangePrim in"));
    auto *eintrag = qobject_cast<QAction *>(sender);
    // Only an entry of the sort menu itself leads here; an action from elsewhere changes no marks
    // and no caption.
    if (eintrag && SortlistMenu && SortlistMenu->actions().contains(eintrag)) {
        const auto acts = SortlistMenu->actions();
        for (QAction *a : acts)
            a->setChecked(a == eintrag);
        if (btnSortListNeu) {
            btnSortListNeu->setText(eintrag->text());
            TqvForm *f = GetSkalForm();
            btnSortListNeu->setQvAutoWidth(f ? f->Wert2ScreenX(16, false, eFontFaktorUndef) : 16);
            btnSortListNeu->update();
        }
        // Must follow the loop above, because SortlistItemIndex reads the check marks. With the
        // third entry just marked it yields 2.
        sortlistitemindexmanuell = SortlistItemIndex();
        // The combo shows the same choice.
        comboboxSortList->setCurrentIndex(int(acts.indexOf(eintrag)));
    } else if (sender == comboboxSortList && SortlistMenu) {
        // Here the combo leads and the menu follows. An index of -1 leaves no entry checked, which
        // SortlistItemIndex then reads as 0.
        const int i = comboboxSortList->currentIndex();
        const auto acts = SortlistMenu->actions();
        for (int j = 0; j < acts.size(); ++j)
            acts[j]->setChecked(j == i);
    }

    if (updatebrowser) {
        TBrowKeyStr low, high;
        const int k = SortList2Key(SortlistItemIndex(), low, high);
        // Without resetkeys only the key comes from the choice, while the range the browser
        // already has is kept. In the grid and list branch rangeChanged is then false.
        if (!resetkeys) {
            low = PBrowser->LowKey_;
            high = PBrowser->HighKey_;
        }
        TdbTreiber *tr = TabellenTreiber();
        const bool hatSaetze = tr && tr->trUsedRecs() > 0;
        const enumBrowTyp typ = getBrowTyp();
        if (typ == eBrowTypDBGrid || typ == eBrowTypDBliste) {
            // Key 9 of the table VXCI counts as changed even when it is already set, so choosing
            // it again still runs the sort change.
            const bool changed =
                k != PBrowser->KeyNr || (k == 9 && tabellenName() == QLatin1String("VXCI"));
            // The choice has no key. Key, range and the text in the search field all stay as they
            // are, since the field is only cleared at the end.
            if (k == 0)
                return;
            // Compared before SetLowHighKey is given the new bounds; afterwards the old range
            // could no longer be relied on for the comparison.
            const bool rangeChanged = low != PBrowser->LowKey_ || high != PBrowser->HighKey_;
            SetKeyNr(k);
            SetLowHighKey(low, high);
            if (changed) {
                bool hier = false;
                if (!BrowWindowLocked) {
                    const QString wer = QStringLiteral("TqvBrow.SortListChangePrim (") +
                                        objectName() + QLatin1Char(')');
                    // hier records that this call took the window lock. If BrowWindowLocked was
                    // already set, the outer holder keeps the lock and releases it itself; if
                    // Lockwindow returns false, nothing is unlocked either.
                    hier = BrowWindowLocked = oScreenSS().Lockwindow(window(), wer);
                }
                Wechsle_Sortierung(aktualisierebrowser);
                if (hier) {
                    oScreenSS().Unlockwindow(window(),
                                             QStringLiteral("TqvBrow.SortListChangePrim (") +
                                                 objectName() + QLatin1Char(')'));
                    BrowWindowLocked = false;
                }
            } else if (aktualisierebrowser && rangeChanged) {
                // Same key but another range: the current record is fetched first, because the
                // search key for the new position is built from it. The browser then stays on that
                // record where it can.
                if (hatSaetze)
                    GetCurrentRec();
                SetAndUpdateBrowserEx(tr ? tr->trBuildkeywithnumber(GetCurrentKeyNr()) : QString(),
                                      GetCurrentDatRef(), eBrowRefExakt, true);
            }
            AnpassungPanels();
        } else if (typ == eBrowTypStringgrid) {
            // In the string grid a choice without a key is no change. A new range under the same
            // key is none either, so it ends at the return below with the search text kept.
            const bool changed = (k != 0 && k != GetCurrentKeyNr()) ||
                                 (k == 9 && tabellenName() == QLatin1String("VXCI"));
            if (!changed)
                return;
            // Taken before the key changes, so that the update after the switch can look for the
            // same record under the new order.
            const int32_t ref = GetCurrentDatRef();
            if (hatSaetze)
                GetCurrentRec();
            SetKeyNr(k);
            SetLowHighKey(low, high);
            SetAndUpdateBrowserEx(tr ? tr->trBuildkeywithnumber(k) : QString(), ref, eBrowRefExakt,
                                  true);
            if (hatSaetze)
                GetCurrentRec();
            Wechsle_Sortierung(true);
            if (auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get()))
                sg->SetLeftCol(sg->masse().FC);
        }
    } else {
        // The range delivered with the key is dropped here; only the number is handed on.
        TBrowKeyStr low, high;
        SetKeyNr(SortList2Key(SortlistItemIndex(), low, high));
    }
    // A search still waiting for its timer is dropped with the text.
    if (suchfeldtimer)
        suchfeldtimer->stop();
    // Suchfelddontchange is held true around clear() so that emptying the field does not count as
    // typing. The former value is put back instead of false, so a caller that had already set it
    // keeps its protection.
    const bool alt = Suchfelddontchange;
    Suchfelddontchange = true;
    eSuchFeld->clear();
    Suchfelddontchange = alt;
    trace(QStringLiteral("TqvBrow.SortListChangePrim out"));
}

// Acts like a click by the user and therefore does nothing while the button is hidden or disabled.
void TqvBrow::AnsichtNeuOnClick()
{
    if (btnAnsichtNeu && btnAnsichtNeu->isVisible() && btnAnsichtNeu->isEnabled())
        btnAnsichtNeu->Click();
}

// Takes a view by its caption. The caption is the only link between menu entry and layout, which
// layoutVonAnsicht resolves; an unknown one leaves the layout alone.
void TqvBrow::AnsichtChange(const QString &caption)
{
    if (!PBrowser)
        return;
    if (AnsichtMenu) {
        // The marks move only if some entry carries the caption. Otherwise an unknown caption
        // would uncheck the whole menu.
        bool imMenue = false;
        for (QAction *a : AnsichtMenu->actions())
            imMenue = imMenue || a->text() == caption;
        if (imMenue)
            for (QAction *a : AnsichtMenu->actions())
                a->setChecked(a->text() == caption);
    }
    enumbrLayoutInhalt l;
    if (layoutVonAnsicht(caption, l))
        ChangebrLayout(l, 0, 0, false);
}

// Sets order and range from outside in one go. A KeyNr other than 0 takes precedence over
// sortlistindex; the shared work is then done by SortListChangePrim.
void TqvBrow::ResetBrow(uint8_t sortlistindex, uint8_t KeyNr, const QString &Lkey,
                        const QString &HKey, bool aktualisierebrowser, bool resetkeys)
{
    trace(QStringLiteral("TqvBrow.ResetBrow in"));
    if (KeyNr != 0)
        SetKeyNr(KeyNr);
    else
        SetSortlistItemIndex(sortlistindex);
    // One filled bound is enough. Both are then passed on, so the other one goes through as empty.
    const bool bereich = !Lkey.isEmpty() || !HKey.isEmpty();
    if (bereich)
        SetLowHighKey(Lkey, HKey);
    trace(QStringLiteral("TqvBrow.ResetBrow 1"));
    SortListChangePrim(nullptr, true, resetkeys, aktualisierebrowser, KeyNr);
    trace(QStringLiteral("TqvBrow.ResetBrow 2"));
    // SortListChangePrim with resetkeys puts the choice's own range in place of the caller's. The
    // caller's range is therefore set a second time and the display rebuilt on it.
    if (bereich) {
        SetLowHighKey(Lkey, HKey);
        SetAndUpdateBrowser(0, eBrowRefExakt, true);
    }
    UpdateBrowserScreen();
    trace(QStringLiteral("TqvBrow.ResetBrow out"));
}

// The button's check state is the source for browmax. The list is resized in all layouts except
// the table, and OnDoBrowMax is called last, when the panel's own geometry has been dealt with.
void TqvBrow::btnbrowmaxClick()
{
    browmax = btnbrowmax->isChecked();
    if (brLayout != ebrLayoutLang && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (ExternSuchpanel)
        ExternSuchpanel->updateGeometry();
    if (OnDoBrowMax)
        OnDoBrowMax(this);
}

// The same steps as a click that switches on, but OnDoBrowMax is not called, so whoever calls this
// must handle the surroundings itself.
void TqvBrow::Setbrowmax()
{
    btnbrowmax->setChecked(true);
    browmax = true;
    if (brLayout != ebrLayoutLang && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (ExternSuchpanel)
        ExternSuchpanel->updateGeometry();
}

void TqvBrow::btnbrowweitereClick()
{
    menbrowweitere->popup(QCursor::pos());
}

// Showing or hiding the footer changes the room left for the rest, so the alignment and sizes are
// worked out again after the visibility is set.
void TqvBrow::setfooterpanelvisible(bool b)
{
    FooterPanel->setVisible(b);
    ausrichten();
    ResizePrim();
}

// Combo and menu are parallel lists sharing one index. Each is checked against its own length, and
// an index outside it is ignored.
void TqvBrow::SetSortlistItems(int i, const QString &s)
{
    if (i >= 0 && i < comboboxSortList->count())
        comboboxSortList->setItemText(i, s);
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        if (i >= 0 && i < acts.size())
            acts[i]->setText(s);
    }
}

// Renames the first exact match in the combo and in the menu and returns its index, the menu's
// taking precedence. 0 means the first entry as well as no match, so the result does not tell the
// two apart.
int TqvBrow::ChangeSortlistItems(const QString &sorig, const QString &sneu)
{
    int ergebnis = 0;
    const int i = comboboxSortList->findText(sorig, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        comboboxSortList->setItemText(i, sneu);
        ergebnis = i;
    }
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int j = 0; j < acts.size(); ++j)
            if (acts[j]->text() == sorig) {
                acts[j]->setText(sneu);
                ergebnis = j;
                break;
            }
    }
    return ergebnis;
}

// Finds the plain name of the present sort choice: from the button's caption if there is a usable
// one, otherwise from the combo. "Sortierung" is only a placeholder and does not count as a
// choice, so the result can be empty.
QString TqvBrow::getSortListCaption() const
{
    QString r;
    if (btnSortListNeu && btnSortListNeu->text() != QLatin1String("Sortierung")) {
        r = btnSortListNeu->text();
        const int pfeil = int(r.indexOf(QStringLiteral("▼")));
        // Drops the drop-down arrow and what follows: "Name ▼" becomes "Name".
        if (pfeil >= 0)
            r = r.left(pfeil).trimmed();
        // A caption in the long form carries the name after the bar: "Sortieren nach:|Name" gives
        // "Name". Without a bar indexOf returns -1, and mid(0) yields the whole caption.
        if (r.contains(QLatin1String("Sortieren nach:")))
            r = btnSortListNeu->text().mid(btnSortListNeu->text().indexOf(QLatin1Char('|')) + 1);
    }
    // The two directions of the date order appear on the button as triangles and are translated
    // into names: "Datum △" gives "Datum", "Datum ▽" gives "Datum Esc".
    if (r.contains(QLatin1String("Datum")) && r.contains(QStringLiteral("△")))
        r = QStringLiteral("Datum");
    else if (r.contains(QLatin1String("Datum")) && r.contains(QStringLiteral("▽")))
        r = QStringLiteral("Datum Esc");
    if (r.isEmpty() && comboboxSortList->currentText() != QLatin1String("Sortierung"))
        r = comboboxSortList->currentText();
    return r;
}

// Renames a view in combo and menu. layoutVonAnsicht chooses the layout by this very text, so the
// new one should be a caption it knows.
void TqvBrow::SetAnsichtItems(int i, const QString &s)
{
    if (i >= 0 && i < comboBoxAnsicht->count())
        comboBoxAnsicht->setItemText(i, s);
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        if (i >= 0 && i < acts.size())
            acts[i]->setText(s);
    }
}

void TqvBrow::Sortlistitemsclear()
{
    comboboxSortList->clear();
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        // Deleting an action also takes it out of the menu. acts is a copy of the menu's list, so
        // the indexes hold while the menu shrinks.
        for (int i = acts.size() - 1; i >= 0; --i)
            delete acts[i];
    }
}

// Adds a choice to combo and menu in the same place, which keeps their indexes equal. The menu
// entry carries its group as a property; without a menu the group goes into the combo text, so
// "Name" in group "A" reads "Name(A)".
void TqvBrow::SortlistItemsadd(const QString &s, const QString &group)
{
    QString text = s;
    if (!group.isEmpty()) {
        // Must be set before SortlistItemsadd2 runs, which gives no column breaks once the list is
        // grouped.
        SortListIstGruppiert = true;
        if (!SortlistMenu)
            text = s + QLatin1Char('(') + group + QLatin1Char(')');
    }
    comboboxSortList->addItem(text);
    SortlistItemsadd2(s, group);
}

void TqvBrow::SortlistItemsadd2(const QString &s, const QString &group)
{
    if (!SortlistMenu)
        return;
    auto *a = new QAction(s, SortlistMenu);
    a->setCheckable(true);
    // acts holds the entries before the new one. With 10 present the eleventh gets the mark for a
    // new column, with 20 the twenty-first; the very first never does.
    const auto acts = SortlistMenu->actions();
    if (acts.size() > 1 && acts.size() % 10 == 0 && !SortListIstGruppiert &&
        !acts.last()->property("BarBreak").toBool())
        a->setProperty("BarBreak", true);
    if (!group.isEmpty())
        a->setProperty("Gruppe", group);
    connect(a, &QAction::triggered, this, [this, a] { SortListChange(a); });
    SortlistMenu->addAction(a);
}

int TqvBrow::SortListItemsCount() const
{
    return comboboxSortList ? comboboxSortList->count() : 0;
}

QString TqvBrow::SortListItems(int i) const
{
    return comboboxSortList ? comboboxSortList->itemText(i) : QString();
}

// The menu's check marks take precedence over the combo. With a menu and nothing checked the
// answer is 0, the first entry; without a menu it can be -1 for an empty choice.
int TqvBrow::SortlistItemIndex() const
{
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            if (acts[i]->isChecked())
                return i;
        return 0;
    }
    return comboboxSortList->currentIndex();
}

// Shows a choice in combo, menu and button without setting the key number itself. A Value outside
// the menu unchecks all entries and leaves the button's caption as it was.
void TqvBrow::SetSortlistItemIndex(int Value)
{
    comboboxSortList->setCurrentIndex(Value);
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            acts[i]->setChecked(i == Value);
        if (Value >= 0 && Value < acts.size() && btnSortListNeu) {
            btnSortListNeu->setText(acts[Value]->text());
            TqvForm *f = GetSkalForm();
            btnSortListNeu->setQvAutoWidth(f ? f->Wert2ScreenX(16, false, eFontFaktorUndef) : 16);
        }
        // Key and range are not used here; the call matters only for what SortList2Key does
        // besides returning them. ZeigeAktuelleSortierung sets SortList2KeyOhneAction around this.
        TBrowKeyStr l, h;
        SortList2Key(Value, l, h);
    }
}

// Shows choice k and sorts by it. If it has no key the result is false, and key number and range
// are not touched.
bool TqvBrow::SortiereNachWahl(int k)
{
    SetSortlistItemIndex(k);
    TBrowKeyStr lo, hi;
    const int key = SortList2Key(k, lo, hi);
    if (key <= 0)
        return false;
    SetKeyNr(key);
    SetLowHighKey(lo, hi);
    Wechsle_Sortierung(true);
    return true;
}

// The reverse of SortList2Key: tries the choices in turn until one yields the current key. The
// first match wins: with current key 3 and choices for keys 1, 3 and 3, index 1 is shown. Without
// a match the display stays.
void TqvBrow::ZeigeAktuelleSortierung()
{
    const int key = GetCurrentKeyNr();
    // The flag covers both the trial calls and the one inside SetSortlistItemIndex, so it is
    // restored only after the loop, and to its former value in case a caller had set it.
    const bool alt = SortList2KeyOhneAction;
    SortList2KeyOhneAction = true;
    for (int i = 0; i < SortListItemsCount(); ++i) {
        TBrowKeyStr l, h;
        if (SortList2Key(i, l, h) == key) {
            SetSortlistItemIndex(i);
            break;
        }
    }
    SortList2KeyOhneAction = alt;
}

bool TqvBrow::SortlistVisible() const
{
    // isHidden asks only whether the control itself was hidden. isVisible would also be false
    // while a parent window is not yet shown.
    if (btnSortListNeu)
        return !btnSortListNeu->isHidden();
    return comboboxSortList && !comboboxSortList->isHidden();
}

void TqvBrow::SetSortlistVisible(bool Value)
{
    trace(QStringLiteral("TqvBrow.SetSortlistVisible in"));
    // Kept apart from the widget's own state because the footer arrangement takes it as an input;
    // it has to be set before AnpassungPanels.
    sortlabel_visible = Value;
    if (btnSortListNeu) {
        btnSortListNeu->setVisible(Value);
        if (!Value)
            ImageSortierung_alt->hide();
    } else {
        comboboxSortList->setVisible(Value);
    }
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.SetSortlistVisible out"));
}

bool TqvBrow::SortlistEnabled() const
{
    if (btnSortListNeu)
        return btnSortListNeu->isEnabled();
    return comboboxSortList && comboboxSortList->isEnabled();
}

void TqvBrow::SetSortlistEnabled(bool Value)
{
    if (btnSortListNeu)
        btnSortListNeu->setEnabled(Value);
    else
        comboboxSortList->setEnabled(Value);
}

void TqvBrow::Ansichtitemsclear()
{
    comboBoxAnsicht->clear();
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        for (int i = acts.size() - 1; i >= 0; --i)
            delete acts[i];
    }
}

// Adds a view once only. A caption already in the combo ends the method before the menu is looked
// at.
void TqvBrow::AnsichtItemsadd(const QString &s)
{
    if (comboBoxAnsicht->findText(s, Qt::MatchExactly) >= 0)
        return;
    comboBoxAnsicht->addItem(s);
    if (!AnsichtMenu)
        return;
    const auto acts = AnsichtMenu->actions();
    for (QAction *a : acts)
        if (a->text() == s)
            return;
    auto *a = new QAction(s, AnsichtMenu);
    a->setCheckable(true);
    // Unlike the sort menu, the count 0 also matches here, so the first entry carries the mark
    // too, then the eleventh.
    if (acts.size() % 10 == 0)
        a->setProperty("BarBreak", true);
    // The lambda keeps its own copy of the caption. If the entry is renamed later, the signal
    // still sends the text it was added with.
    connect(a, &QAction::triggered, this, [this, s] { emit ansichtGewaehlt(s); });
    AnsichtMenu->addAction(a);
}

int TqvBrow::AnsichtItemsCount() const
{
    return comboBoxAnsicht ? comboBoxAnsicht->count() : 0;
}

QString TqvBrow::AnsichtItems(int i) const
{
    return comboBoxAnsicht ? comboBoxAnsicht->itemText(i) : QString();
}

// The menu decides if there is one, otherwise the combo; "Details" stands in when nothing is
// chosen. If several entries are checked, the last one wins.
QString TqvBrow::AnsichtItem() const
{
    QString s = QStringLiteral("Details");
    if (comboBoxAnsicht->currentIndex() >= 0)
        s = comboBoxAnsicht->currentText();
    if (AnsichtMenu) {
        s = QStringLiteral("Details");
        for (QAction *a : AnsichtMenu->actions())
            if (a->isChecked())
                s = a->text();
    }
    return s;
}

// Only marks the view and does not switch the layout; that takes ChangebrLayout. An empty Value
// means the first entry. An unknown one leaves the combo as it was but unchecks the whole menu.
void TqvBrow::SetAnsichtItem(const QString &Value)
{
    const int i = Value.isEmpty() ? 0 : comboBoxAnsicht->findText(Value, Qt::MatchExactly);
    if (i >= 0 && i < comboBoxAnsicht->count())
        comboBoxAnsicht->setCurrentIndex(i);
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        for (int k = 0; k < acts.size(); ++k)
            acts[k]->setChecked(Value.isEmpty() ? k == 0 : acts[k]->text() == Value);
    }
}

// Answers from the stored flag, not from the button's state on the screen.
bool TqvBrow::AnsichtVisible() const
{
    return btnAnsichtNeu ? btnAnsichtneu_visible : false;
}

void TqvBrow::SetAnsichtVisible(bool)
{
    trace(QStringLiteral("TqvBrow.SetAnsichtVisible in"));
    if (btnAnsichtNeu)
        btnAnsichtneu_visible = false;
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.SetAnsichtVisible out"));
}

bool TqvBrow::AnsichtEnabled() const
{
    return btnAnsichtNeu && btnAnsichtNeu->isEnabled();
}

void TqvBrow::SetAnsichtEnabled(bool Value)
{
    if (btnAnsichtNeu)
        btnAnsichtNeu->setEnabled(Value);
}

// Maps a caption to its layout, with exact case. l is written only when the result is true. The
// fixed captions are compared first, so a list that bore one of those names would not be reached
// by it.
bool TqvBrow::layoutVonAnsicht(const QString &s, enumbrLayoutInhalt &l) const
{
    if (s == QLatin1String("Details"))
        l = ebrLayoutLang;
    else if (s == QLatin1String("Liste"))
        l = ebrLayoutKurz;
    else if (s == QLatin1String("Miniaturansicht"))
        l = ebrLayoutIcons;
    else if (!s.isEmpty() && s == brLayoutListe1Name)
        l = ebrLayoutListe1;
    else if (!s.isEmpty() && s == brLayoutListe2Name)
        l = ebrLayoutListe2;
    else if (!s.isEmpty() && s == brLayoutListe3Name)
        l = ebrLayoutListe3;
    else
        return false;
    return true;
}

// Stores the layout and marks its buttons and menu entries, nothing more. Grids, order and footer
// are switched by ChangebrLayout, which calls this first. The three named lists share one button.
void TqvBrow::SetbrLayout(enumbrLayoutInhalt value)
{
    brLayout = value;
    const QColor c = alsFarbe(qdui::layoutWerte().ColorQSO0);
    struct Sel
    {
        TqvBrowShape *shape;
        QToolButton *btn;
        QAction *eintrag;
        bool an;
    } sel[] = {
        {shbrLayoutDetails, btnbrLayoutDetails, menbrLayoutDetails, value == ebrLayoutLang},
        {shbrLayoutKurz, btnbrLayoutKurz, menbrLayoutKurz, value == ebrLayoutKurz},
        {shbrLayoutIcons, btnbrLayoutIcons, menbrLayoutIcons, value == ebrLayoutIcons},
        {shbrLayoutListe, btnbrLayoutListe, menbrLayoutListe,
         value == ebrLayoutListe1 || value == ebrLayoutListe2 || value == ebrLayoutListe3},
    };
    for (const Sel &s : sel) {
        s.shape->PenKlar = s.shape->BrushKlar = !s.an;
        s.shape->Pen = s.shape->Brush = c;
        s.shape->update();
        // Qt ignores setChecked on a button that is not checkable, so this has to come first.
        s.btn->setCheckable(true);
        s.btn->setChecked(s.an);
        s.eintrag->setChecked(s.an);
    }
}

void TqvBrow::SortListNeuOnClick()
{
    if (btnSortListNeu && btnSortListNeu->isVisible() && btnSortListNeu->isEnabled())
        btnSortListNeu->Click();
}

// Line spacing as a multiple of the font height. With a font 20 pixels high, setting 1 gives 1.4 *
// 20 = 28. Values above 3 give the bare font height.
double TqvBrow::RowHeightFaktor(uint8_t zeilenabstandAltUndLog)
{
    switch (zeilenabstandAltUndLog) {
    case 0:
        return 1.25;
    case 1:
        return 1.4;
    case 2:
        return 1.7;
    case 3:
        return 2.2;
    default:
        return 1.0;
    }
}

double TqvBrow::GetRowHeightFaktor() const
{
    // Without loaded setups the value 0 is used, which means the factor 1.25 and not the 1.0 of
    // the default branch.
    const uint8_t wert = oSetups ? oSetups->getLayout()->zeilenabstandAltUndLog : 0;
    return RowHeightFaktor(wert);
}

// One flag for all panels, kept until the program ends. It is returned by reference so that the
// caller can also clear it.
bool &TqvBrow::DirektHinweisOffen()
{
    static bool offen = true;
    return offen;
}

void TqvBrow::EditButtonClick()
{
    if (DirektHinweisOffen()) {
        // Cleared before the message appears, so that a further click while it is open does not
        // raise it again.
        DirektHinweisOffen() = false;
        oMessages().qvWeiter(QString(), QStringLiteral("Direkteingabe"),
                             QStringLiteral("Bei Eingabe direkt in die Tabellenfelder führt das "
                                            "Programm keine Überprüfungen auf Fehleingaben durch."),
                             false);
    }
    ChangebrLayout(ebrLayoutLang, 1, 0, false);
}

bool TqvBrow::MitMaxButton() const
{
    return MitMax && (brLayout == ebrLayoutKurz || brLayout == ebrLayoutListe1 ||
                      brLayout == ebrLayoutListe2 || brLayout == ebrLayoutListe3);
}

// Fills the view choices from the bit set aset. The names of the three lists are used as captions
// and must be set beforehand. For Blinde the short list and the thumbnails are not offered.
void TqvBrow::InitAnsichtDirekt(enumsetbrLayoutInhalt aset, enumbrLayoutInhalt t)
{
    brLayoutSet = aset;
    Ansichtitemsclear();
    const bool blinde = qdui::Blinde();
    const auto hat = [aset](enumbrLayoutInhalt l) { return (aset & brLayoutBit(l)) != 0; };
    if (hat(ebrLayoutKurz) && !blinde)
        AnsichtItemsadd(QStringLiteral("Liste"));
    if (hat(ebrLayoutLang))
        AnsichtItemsadd(QStringLiteral("Details"));
    if (hat(ebrLayoutIcons) && !blinde)
        AnsichtItemsadd(QStringLiteral("Miniaturansicht"));
    if (hat(ebrLayoutListe1))
        AnsichtItemsadd(brLayoutListe1Name);
    if (hat(ebrLayoutListe2))
        AnsichtItemsadd(brLayoutListe2Name);
    if (hat(ebrLayoutListe3))
        AnsichtItemsadd(brLayoutListe3Name);
    // The start layout is always the table while the modern layout is off.
    (void)t;
    // This only marks the entry, so a panel still in another layout has to be switched as well.
    SetAnsichtItem(QStringLiteral("Details"));
    if (brLayout != ebrLayoutLang)
        ChangebrLayout(ebrLayoutLang, 0, 0, false);
}

// Switches the layout in this order: empty the old display, store and mark the new layout,
// exchange the grids and set the browser up again, then row heights, sort order and footer.
// Editmodus 1 starts direct editing, 2 ends it, and 0 is a plain change of layout.
void TqvBrow::ChangebrLayout(enumbrLayoutInhalt neu, uint8_t Editmodus, int aid,
                             bool keinTestbrlayout)
{
    trace(QStringLiteral("TqvBrow.ChangebrLayout in (") + objectName() + QLatin1Char(')'));
    if (PBrowser) {
        PBrowser->EmptyBrowScreen(1, true);
        if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl)
            BrowStringGridCtrl->InvalidateBrowserScreen(true);
    }
    const enumbrLayoutInhalt alt = brLayout;
    // The first list is shown as the table. The replacement comes before SetbrLayout, so brLayout
    // does not receive ebrLayoutListe1 from here.
    if (neu == ebrLayoutListe1)
        neu = ebrLayoutLang;
    SetbrLayout(neu);
    // Tells whether a caption belongs to the new layout. For the second and third list every list
    // caption matches, so the menu may show several marks, while the combo below stops at the
    // first match.
    const auto gehoert = [this, neu](const QString &cap) {
        enumbrLayoutInhalt l;
        if (!layoutVonAnsicht(cap, l))
            return false;
        const bool liste = [](enumbrLayoutInhalt x) {
            return x == ebrLayoutListe1 || x == ebrLayoutListe2 || x == ebrLayoutListe3;
        }(l);
        return l == neu || (liste && (neu == ebrLayoutListe2 || neu == ebrLayoutListe3));
    };
    if (AnsichtMenu)
        for (QAction *a : AnsichtMenu->actions())
            a->setChecked(gehoert(a->text()));
    for (int i = 0; i < comboBoxAnsicht->count(); ++i)
        if (gehoert(comboBoxAnsicht->itemText(i))) {
            comboBoxAnsicht->setCurrentIndex(i);
            break;
        }

    bool eingerichtet = false;
    // This block itself calls InitBrowser. During a set-up it is skipped, so a layout change made
    // then does not start another one.
    if (!inInitBrowser) {
        // fallA leads to the string grid, fallB back to the table. Short list to thumbnails is
        // fallA, thumbnails to table is fallB, and table to table with Editmodus 0 is neither.
        // Editmodus 1 forces fallA even if the layout stays the same. If both hold, fallA is
        // carried out.
        const bool fallA = (neu != alt && neu != ebrLayoutLang) || Editmodus == 1;
        const bool fallB =
            (neu == ebrLayoutLang && alt != ebrLayoutLang && Editmodus == 0) || Editmodus == 2;
        if (fallA || fallB) {
            const auto zeige = [](BrowEngine *e, bool an) {
                if (e && e->DBControl)
                    e->DBControl->setVisible(an);
            };
            QWidget *liste = BrowDBListeCtrl ? BrowDBListeCtrl->DBControl : nullptr;
            const bool listeVorher = liste && !liste->isHidden();
            if (fallA) {
                if (dbFeld)
                    dbFeld->Erste(1, eDBLimit1);
                // On this path the caller's aid is replaced by the current record, on which the
                // new grid is positioned below. On the way back to the table the caller's aid is
                // used.
                aid = GetCurrentDatRef();
                zeige(BrowStringGridCtrl.get(), true);
                zeige(BrowDBGridCtrl.get(), false);
                forceeditormodus = Editmodus == 1;
                if (BrowStringGridCtrl)
                    BrowStringGridCtrl->UmschaltungEditMode(forceeditormodus);
            } else {
                // With the Isam driver the string grid also serves as the table; other drivers
                // show the database grid.
                const bool isam = BrowTreiberTyp == eTreiberIsam;
                zeige(BrowDBGridCtrl.get(), !isam);
                zeige(BrowStringGridCtrl.get(), isam);
                forceeditormodus = false;
                if (BrowStringGridCtrl && BrowStringGridCtrl->GetEditorModus())
                    BrowStringGridCtrl->UmschaltungEditMode(false);
            }
            zeige(BrowDBListeCtrl.get(), false);
            // The list has just been hidden, so this holds only if it was showing before. Its
            // header panel then goes with it.
            if (liste && listeVorher != !liste->isHidden()) {
                ResizePrim();
                DBListeHeaderPanel->setVisible(!liste->isHidden());
            }
            if (PBrowser && dbFeld) {
                // Copies, so that the present range survives the new set-up. Direct editing starts
                // with both bounds empty, that is without a range.
                TBrowKeyStr lo = PBrowser->LowKey_, hi = PBrowser->HighKey_;
                if (Editmodus == 1)
                    lo = hi = TBrowKeyStr();
                InitBrowser({.BrowID = BrowID,
                             .Tabelle = dbFeld,
                             .StKey = uint16_t(GetCurrentKeyNr()),
                             .LowKey = lo,
                             .HighKey = hi,
                             .MitSuche = MitSuche,
                             .SkalForm = SkalForm,
                             .MitMax = true,
                             .MitHochrunter = true,
                             .KeinTestbrlayout = true});
                // The new set-up empties the sort box; the order itself stays.
                ZeigeAktuelleSortierung();
                // InitBrowser has set up the order already, so the sort change further down is
                // left out.
                eingerichtet = true;
            }
            Reinit();
            if (fallB && dbFeld)
                dbFeld->Erste(1, eDBLimit1);
            SetAndUpdateBrowser(aid, eBrowRefExakt, true);
        }
    }
    (void)keinTestbrlayout;

    auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get());
    TqvForm *f = GetSkalForm();
    const auto px = [f](int v) { return f ? f->Wert2ScreenX(v, false, eFontFaktorHeight) : v; };
    if (sg && sg->grid) {
        // Row height is font height times spacing factor, then scaled to the form: a font height
        // of 16 with setting 0 gives 1.25 * 16 = 20 before scaling.
        const int x = QFontMetrics(sg->CanvasFont).height();
        sg->SetDefaultRowHeight(px(int(std::lround(GetRowHeightFaktor() * x))));
        sg->grid->setSelectionBehavior(neu == ebrLayoutLang ? QAbstractItemView::SelectRows
                                                            : QAbstractItemView::SelectItems);
        // Comes after the general height and overrides it, since thumbnails need a fixed row
        // height independent of the font.
        if (neu == ebrLayoutIcons)
            sg->SetDefaultRowHeight(px(kMiniaturZeile));
        if (sg->grid->rowCount() > 0)
            sg->grid->setRowHeight(0,
                                   px(neu == ebrLayoutLang ? kKopfZeileTabelle : kKopfZeileKachel));
    }
    if (neu != ebrLayoutLang)
        AnpassungPanels();
    if (!eingerichtet && !inInitBrowser)
        Wechsle_Sortierung(true);
    if (checkboxSuchfeldSQL)
        checkboxSuchfeldSQL->hide();
    // The year box goes with the search field: it shows only if it is wanted, the field itself is
    // not hidden, and the layout is neither the short list nor the thumbnails.
    if (comboboxSuchfeldJahr)
        comboboxSuchfeldJahr->setVisible(cSuchfeldJahrVisible && eSuchFeld &&
                                         !eSuchFeld->isHidden() && neu != ebrLayoutKurz &&
                                         neu != ebrLayoutIcons);
    // Has to be last, because the controls shown or hidden just above change what the footer must
    // arrange.
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.ChangebrLayout out (") + objectName() + QLatin1Char(')'));
}
