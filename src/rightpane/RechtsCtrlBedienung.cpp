// The pane's small operations: the handlers by name, the last-added setters, font steps and
// link hover, opening by the user, size levels and the expert mode.
#include "rightpane/RechtsAufbau.h"
#include "rightpane/RechtsBindung.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsNavigation.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/ScreenSS.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

using namespace qdrechts::intern;

// Last stop of the lookup in rufe. The result tells whether the name was known, not whether the
// handler did anything.
bool TRechtsCtrlInterface::rufeNavHandler(const QString &handler, QObject *o)
{
    using Fn = void (TRechtsCtrlInterface::*)(QObject *);
    // Maps the stored handler names to methods that take just the sender. A new handler of this
    // kind needs a row here; without it, its control stays silent. Being static, the table is set
    // up once and shared by all panes.
    static const std::pair<const char *, Fn> tabelle[] = {
        {"GruppenSchalterOnClick", &TRechtsCtrlInterface::GruppenSchalterOnClick},
        {"KapitelSchalterOnClick", &TRechtsCtrlInterface::KapitelSchalterOnClick},
        {"VerknuepfungOnClick", &TRechtsCtrlInterface::VerknuepfungOnClick},
        {"SchriftKleinerOnClick", &TRechtsCtrlInterface::SchriftKleinerOnClick},
        {"InternLinkOnMouseEnter", &TRechtsCtrlInterface::InternLinkOnMouseEnter},
        {"InternLinkOnMouseLeave", &TRechtsCtrlInterface::InternLinkOnMouseLeave},
        {"InfoSymbolOnMouseLeave", &TRechtsCtrlInterface::InfoSymbolOnMouseLeave},
        {"SchriftGroesserOnClick", &TRechtsCtrlInterface::SchriftGroesserOnClick},
        {"MinMaxClick", &TRechtsCtrlInterface::MinMaxClick},
        {"CheckboxExpertenClick", &TRechtsCtrlInterface::CheckboxExpertenClick},
        {"SucheOnChange", &TRechtsCtrlInterface::SucheOnChange},
        {"SucheOnEnter", &TRechtsCtrlInterface::SucheOnEnter},
        {"LetzteEinstellungenZeigenOnClick",
         &TRechtsCtrlInterface::LetzteEinstellungenZeigenOnClick},
        {"ZuletztBesuchtOnClick", &TRechtsCtrlInterface::ZuletztBesuchtOnClick},
        {"SuchergebnisOnClick", &TRechtsCtrlInterface::SuchergebnisOnClick},
        {"FarbfeldOnClick", &TRechtsCtrlInterface::FarbfeldOnClick},
        {"SchriftfeldOnClick", &TRechtsCtrlInterface::SchriftfeldOnClick},
        {"BereichOnMouseEnter", &TRechtsCtrlInterface::BereichOnMouseEnter},
        {"LinksMenueOnAuswahl", &TRechtsCtrlInterface::LinksMenueOnAuswahl},
        {"InfoGrossOnClick", &TRechtsCtrlInterface::InfoGrossOnClick},
    };
    if (rufeAusTabelle(*this, tabelle, handler, o))
        return true;
    // Kept out of the table because the method takes two numbers instead of a sender. Both are
    // read from properties of o; a missing one reads as 0, the first list or item.
    if (handler == QLatin1String("ControlListBeforeDrawItem") && o) {
        ControlListBeforeDrawItem(o->property("Liste").toInt(), o->property("ItemIndex").toInt());
        return true;
    }
    return false;
}

// Element is the index in arr counted from 0; one outside the list is ignored.
void TRechtsCtrlInterface::AddGruppenSchalter(int32_t Element, int32_t GruppenID)
{
    if (Element >= 0 && Element < arr.size())
        arr[Element].MitGruppenschalter_ID = GruppenID;
}

// Like the other SetLastAdd methods, this changes the record added last and so has to be called
// before the next one is added. With an empty list the range check turns it into a no-op. Only the
// record changes here, no control that is already built.
void TRechtsCtrlInterface::SetLastAddVisible(bool v)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].visible = v;
}

void TRechtsCtrlInterface::SetLastAddEnabled(bool e)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].enabled = e;
}

void TRechtsCtrlInterface::SetLastAddInfo(const QString &s)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].Infotext = s;
}

// Both names are always replaced together; an empty argument overwrites the earlier name.
void TRechtsCtrlInterface::SetLastAddImage(const QString &aktiv, const QString &inaktiv)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size()) {
        arr[id].Imagename_aktiv = aktiv;
        arr[id].Imagename_inaktiv = inaktiv;
    }
}

// The sample panel of the font field bound to Sender's variable gets one point more or less.
void TRechtsCtrlInterface::schriftSchritt(QObject *Sender, int32_t schritt)
{
    // Sender is the smaller or larger button. It finds the sample through the variable both are
    // bound to, not through their place in the pane. Without a bound variable or an owner form
    // nothing happens.
    void *var = GetVarPointer(Sender);
    if (!var || !ownerform)
        return;
    // Goes through all seven areas, since the field may sit in any of them.
    for (int32_t b = 0; b < 7; ++b)
        for (QWidget *w : bindungsControls(b)) {
            // Tags count from 1 and arr from 0, hence the - 1. The index is not checked, so
            // bindungsControls must return only controls whose tag belongs to a record. One font
            // field has several controls under the same variable; the type and caption tests below
            // pick out the sample.
            const TRechtsCtrlRec &r = arr[tagVon(w) - 1];
            if (r.varpointer != var || r.Feldtyp != eRechtsCtrlSchriftfeld ||
                !qobject_cast<TqvPaintPanel *>(w) ||
                w->property("Caption").toString() != QLatin1String("Beispieltext"))
                continue;
            QFont f = w->font();
            // The step is made in design points, not in screen points, so one click means the same
            // at every scaling. Where the screen doubles sizes, 20 becomes 10, plus 1 is 11, and
            // 22 is set. The result never falls below 1.
            const int32_t design = ownerform->Screen2WertX(f.pointSize(), true, eFontFaktorUndef);
            f.setPointSize(
                qMax(1, ownerform->Wert2ScreenX(design + schritt, true, eFontFaktorUndef)));
            w->setFont(f);
            // Called after setFont so that the field's handler finds the new size on the sample
            // panel.
            if (r.OnClick)
                r.OnClick(w);
            // Leaves both loops: just the first matching sample is changed.
            return;
        }
}

void TRechtsCtrlInterface::SchriftKleinerOnClick(QObject *Sender)
{
    schriftSchritt(Sender, -1);
}

void TRechtsCtrlInterface::SchriftGroesserOnClick(QObject *Sender)
{
    schriftSchritt(Sender, 1);
}

void TRechtsCtrlInterface::InternLinkOnMouseEnter(QObject *Sender)
{
    // Changes the underline alone and leaves the rest of the label's font as it is;
    // InternLinkOnMouseLeave takes it back the same way. Senders other than labels are ignored.
    if (auto *l = qobject_cast<QLabel *>(Sender)) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
}

void TRechtsCtrlInterface::InternLinkOnMouseLeave(QObject *Sender)
{
    if (auto *l = qobject_cast<QLabel *>(Sender)) {
        QFont f = l->font();
        f.setUnderline(false);
        l->setFont(f);
    }
}

// The sender does not matter, since all info symbols share the one hint panel.
void TRechtsCtrlInterface::InfoSymbolOnMouseLeave(QObject *)
{
    if (Form_PanelInfoTextHint)
        Form_PanelInfoTextHint->hide();
}

void TRechtsCtrlInterface::BtnZeigeStruktur(QObject *)
{
    Struktur(Form_SplitViewRechts ? static_cast<QWidget *>(Form_SplitViewRechts) : nullptr);
}

void TRechtsCtrlInterface::ZeigeStruktur(QWidget *hauptcontrol)
{
    Struktur(hauptcontrol);
}

// --- Opening on request, expert mode, size levels

void TRechtsCtrlInterface::ManuellEinAus(bool mitlayout)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard runs on every way out, also on an exception. It sets MinLayout to false, not to
    // its earlier value, so the reduced layout holds for this one call only. Override cursors are
    // stacked in Qt, so each one set needs exactly one restore.
    const auto zurueck = qScopeGuard([this] {
        m_layout->MinLayout = false;
        QApplication::restoreOverrideCursor();
    });
    // Must be set before the switch below, as it is meant to apply while that runs.
    m_layout->MinLayout = !mitlayout;
    BtnRechtsEinAusClick();
}

void TRechtsCtrlInterface::MinMaxClick(QObject *Sender)
{
    int32_t n = -1;
    // The buttons are held at 1 to 4 and stand for levels 0 to 3, so the third one gives n = 2.
    // The test of Sender keeps a null sender from matching a button that does not exist.
    for (size_t i = 1; i <= 4; ++i)
        if (Sender && tlMinMax[i] == Sender)
            n = int32_t(i) - 1;
    // An unknown sender or a click on the current level ends here, before the pane is closed for
    // nothing.
    if (n < 0 || n == istMinMax)
        return;
    // The highest level is reserved for the main form.
    if (n == 3 && !istHauptSkalForm())
        return;
    // Closed while istMinMax still holds the old level. PaneFaktor reads the new one from the next
    // line on, so whatever is built after that gets the new scaling.
    Schliessen(true);
    istMinMax = uint8_t(n);
    if (oSetups) {
        // The settings are copied, changed in one field and written back whole, which leaves the
        // other fields as they were.
        ToSetupWeitere w = *oSetups->getWeitere();
        w.Rechts_MinMax = uint8_t(n);
        oSetups->setWeitere(w);
    }
    BtnRechtsEinAusClick();
}

void TRechtsCtrlInterface::CheckboxExpertenClick(QObject *Sender)
{
    auto *schalter = qobject_cast<QAbstractButton *>(Sender);
    // There are 21 slots, 0 to 20. With an index outside them nothing is stored, but the pane is
    // still refreshed below. A sender that is no button is stored as off.
    if (ExpertenmodusIndex >= 0 && ExpertenmodusIndex <= 20 && oSetups) {
        ToSetupWeitere w = *oSetups->getWeitere();
        w.Rechts_Expertenmodus[size_t(ExpertenmodusIndex)] = schalter && schalter->isChecked();
        oSetups->setWeitere(w);
    }
    // The choice is already stored at this point; while updates are locked only the refresh is
    // left out.
    if (Aktualisierengesperrt)
        return;
    const QString caller = QStringLiteral("TRechtsCtrlBasis.CheckboxExpertenClick");
    // The window is locked only for the main form, and haupt remembers whether the lock was really
    // obtained. The guard unlocks just then, under the same caller name, and also covers the early
    // return below.
    const bool haupt = istHauptSkalForm() && oScreenSS().LockHauptWin(caller);
    const auto aus = qScopeGuard([&] {
        if (haupt)
            oScreenSS().UnlockHauptwin(caller);
    });
    // Copied before the refresh, which may change the current group. The caption is used to find
    // the group again because its index can shift when expert fields come or go.
    const QString gruppe = m_navigation->aktgruppencaption;
    Aktualisieren(false, false, false);
    if (gruppe.isEmpty())
        return;
    // The group is opened again only if its caption occurs exactly once. With none, or with two
    // groups of the same name, the pane stays as the refresh left it.
    int32_t treffer = -1, anzahl = 0;
    for (int32_t i = 0; i < arr.size(); ++i)
        if (arr[i].Feldattribut == eRechtsCtrlGruppe && arr[i].Caption == gruppe) {
            treffer = i;
            ++anzahl;
        }
    if (anzahl == 1)
        OeffneGruppeManuell(treffer - 1);
}

// Answers only for the pane's own form; any other f gives false. The split view itself counts as
// contained, a null c does not.
bool TRechtsCtrlInterface::EnthaeltControl(QWidget *f, QWidget *c) const
{
    if (!f || f != ownerform || !Form_SplitViewRechts)
        return false;
    for (QWidget *w = c; w; w = w->parentWidget()) {
        if (w == Form_SplitViewRechts)
            return true;
        // Stops at the first window on the way up, so a dialog or popup whose parent lies in the
        // pane does not count as part of it.
        if (w->isWindow())
            break;
    }
    return false;
}

// Turns the area counted from 0 into a number from 1 to 7: 0 gives 1 and 6 gives 7. Anything
// outside falls back to 1.
int32_t TRechtsCtrlInterface::WoNr(enumRechtsCtrlWo wo)
{
    const int32_t n = int32_t(wo) + 1;
    return n >= 1 && n <= 7 ? n : 1;
}


// --- Builder, binding, layout and navigation live in their own objects.

TRechtsAufbau &TRechtsCtrlInterface::Bauer()
{
    // The methods from here on use m_aufbau, m_bindung, m_layout and m_navigation without a check,
    // so all four must exist before the first call. The references handed out are valid only as
    // long as these objects live.
    return *m_aufbau;
}

void TRechtsCtrlInterface::Aufbau(int32_t NurGruppe, QWidget *NurKapitel, bool AlleGruppen)
{
    m_aufbau->Aufbau(NurGruppe, NurKapitel, AlleGruppen);
}

void TRechtsCtrlInterface::HaengeEin(QWidget *control)
{
    m_aufbau->HaengeEin(control);
}

void TRechtsCtrlInterface::SetzeZeilenabstand(QWidget *control)
{
    m_aufbau->SetzeZeilenabstand(control);
}

bool TRechtsCtrlInterface::JetztBauen() const
{
    return m_aufbau->JetztBauen();
}

TRechtsBindung &TRechtsCtrlInterface::Bindung()
{
    return *m_bindung;
}

TRechtsLayout &TRechtsCtrlInterface::Layouter()
{
    return *m_layout;
}

TRechtsNavigation &TRechtsCtrlInterface::Navigation()
{
    return *m_navigation;
}

void TRechtsCtrlInterface::Layout(int32_t NurGruppe, QWidget *NurKapitel, QWidget *container)
{
    m_layout->Layout(NurGruppe, NurKapitel, container);
}

// Has to remain a method of the pane although it just passes the call on: the table in
// rufeNavHandler holds pointers to methods of this class. The same goes for KapitelSchalterOnClick
// and VerknuepfungOnClick.
void TRechtsCtrlInterface::GruppenSchalterOnClick(QObject *Sender)
{
    m_navigation->GruppenSchalterOnClick(Sender);
}

void TRechtsCtrlInterface::SetHeaderZurueck(bool zurueck, const QString &caption,
                                            const QString &ziel, const TNotifyEvent &handler)
{
    m_navigation->SetHeaderZurueck(zurueck, caption, ziel, handler);
}

void TRechtsCtrlInterface::KapitelSchalterOnClick(QObject *Sender)
{
    m_navigation->KapitelSchalterOnClick(Sender);
}

void TRechtsCtrlInterface::VerknuepfungOnClick(QObject *Sender)
{
    m_navigation->VerknuepfungOnClick(Sender);
}

void TRechtsCtrlInterface::OeffneGruppeManuell(int32_t GruppeID)
{
    m_navigation->OeffneGruppeManuell(GruppeID);
}

int32_t TRechtsCtrlInterface::GetElementTop(int32_t ID) const
{
    return m_navigation->GetElementTop(ID);
}

void TRechtsCtrlInterface::ScrollElementTop(int32_t ID)
{
    m_navigation->ScrollElementTop(ID);
}

void TRechtsCtrlInterface::DatenInForm(void *varpointer)
{
    m_bindung->DatenInForm(varpointer);
}

// Does exactly what DatenInForm does, under a second name; a change to one of them has to be made
// in both.
void TRechtsCtrlInterface::UpdateElement(void *varpointer)
{
    m_bindung->DatenInForm(varpointer);
}

void TRechtsCtrlInterface::DatenAusForm()
{
    m_bindung->DatenAusForm();
}

// schriftSchritt treats a null result as a control without a bound variable.
void *TRechtsCtrlInterface::GetVarPointer(QObject *c)
{
    return m_bindung->GetVarPointer(c);
}

// Returned by value: changes to the result do not reach the record in arr.
TRechtsCtrlRec TRechtsCtrlInterface::GetArrRec(QObject *c) const
{
    return m_bindung->GetArrRec(c);
}

void TRechtsCtrlInterface::ChangeCaption(int32_t ID, const QString &s)
{
    m_bindung->ChangeCaption(ID, s);
}

void TRechtsCtrlInterface::ChangeEintraege(void *varpointer, const QString &s, bool clearitemindex)
{
    m_bindung->ChangeEintraege(varpointer, s, clearitemindex);
}

void TRechtsCtrlInterface::ChangeZusatzinArr(int32_t ID, const QString &s)
{
    m_bindung->ChangeZusatzinArr(ID, s);
}

// The areas count from 0 here, as in the loop of schriftSchritt, whereas WoNr gives numbers from
// 1.
QList<QWidget *> TRechtsCtrlInterface::bindungsControls(int32_t bereich) const
{
    return m_bindung->bindungsControls(bereich);
}
