/*
 * Runs a list window: opens the table, builds a form around a browse panel and hands the form's
 * commands to the operations object. Init must come first, since ErstelleForm and PostCreate read
 * the owner and switches it sets. ErstelleForm creates the form once, lets InitBrowCtrl add the
 * browse controller, fills the panel and applies the switches. Execute wraps this in a modal run
 * that frees the form, while showform and hideform serve a window that stays.
 */
#include "lists/DatenListeCtrl.h"

#include "base/BaseHooks.h"
#include "base/oStrings.h"
#include "browse/DatenBrowCtrl.h"
#include "browse/qvBrow.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "lists/DatenListeForm.h"
#include "lists/ListenIntern.h"
#include "ui/qvBitBtn.h"

#include <QAction>
#include <QLabel>
#include <exception>

namespace {
// Registry key of the product family under which a floating list keeps its geometry.
const QString kFamilienSchluessel = QStringLiteral("Software\\Brisko\\Ovadex\\6");
} // namespace

TDatenListeCtrl::TDatenListeCtrl() = default;

// The derived part is already gone here, so a virtual call from the form would only reach this
// class. Hence LoeseCtrl comes first, before the members the form works with are released.
TDatenListeCtrl::~TDatenListeCtrl()
{
    if (DatenListeForm)
        DatenListeForm->LoeseCtrl();
    BrowCtrl.reset();
    // Only a list on a floating panel keeps its geometry.
    if (aufpanel && aufpanel->parentWidget() && DatenListeForm && !ListeKuerzel.isEmpty() &&
        !DatenListeForm->isMaximized()) {
        aufpanel->hide();
        // Stored as left;top;width;height: a form at 10,20 sized 458 by 472 gives "10;20;458;472"
        // under "Liste" plus the list's short name.
        const QRect g = DatenListeForm->geometry();
        oStrings().SchreibeRegistryString(
            kFamilienSchluessel, QStringLiteral("Liste") + ListeKuerzel,
            QStringLiteral("%1;%2;%3;%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height()),
            0);
    }
    // The panel reads through the table object until it is gone.
    DatenListeForm.reset();
    browdbfeld.reset();
    if (DatenFkt && m_geoeffnet)
        DatenFkt->Close();
}

void TDatenListeCtrl::Init(QWidget *AOwner_, bool MitUebernahme_, const QString &Kuerzel,
                           QWidget *AufPanel)
{
    // Defaults only. A list that lacks a command clears its switch after this call and before
    // PostCreate copies the switches to the form.
    MitNeu = MitAendern = MitLoeschen = MitDruck = true;
    MitSuche = !(oSetups && oSetups->VX7Erlaubt());
    aufpanel = AufPanel;
    AOwner = AOwner_;
    ListeKuerzel = Kuerzel;
    // A failing open does not stop the window.
    if (DatenFkt) {
        DatenFkt->Open();
        // Records that Open was called, not that it succeeded; the destructor issues its Close
        // only then, as DatenFkt is shared.
        m_geoeffnet = true;
    }
    MitUebernahme = MitUebernahme_;
}

// Runs at the end of each ErstelleForm, so changed switches also reach a form that already exists.
void TDatenListeCtrl::PostCreate()
{
    TDatenListeForm *f = DatenListeForm.get();
    if (!f)
        return;
    f->setProperty("HelpContext", HelpIndex);
    f->btnSuchevx4->setVisible(MitSuche);
    f->MenuItemSuche->setVisible(MitSuche);
    f->btnEndevx4->setVisible(MitUebernahme);
    f->menueitemUebernahme->setVisible(MitUebernahme);
    f->MenuItemNeu->setVisible(MitNeu);
    f->MenuItemAendern->setVisible(MitAendern);
    f->MenuItemLoeschen->setVisible(MitLoeschen);
    f->MenuItemDruck->setVisible(MitDruck);
    f->menuitemZusatzfunktion1->setVisible(MitZusatzfunktion1);
    f->menuitemZusatzfunktion1->setText(Zusatzfunktion1caption);
    f->menuitemZusatzfunktion2->setVisible(MitZusatzfunktion2);
    f->menuitemZusatzfunktion2->setText(Zusatzfunktion2caption);
}

void TDatenListeCtrl::Neu()
{
    if (DatenFkt) {
        // The hooks live on the stack for this one call, and a list without a browse controller
        // passes null instead.
        qdlistenintern::BrowHooks h(BrowCtrl.get());
        DatenFkt->Neu(AOwner, BrowCtrl ? &h : nullptr);
    }
}

void TDatenListeCtrl::Aendern()
{
    if (DatenFkt) {
        qdlistenintern::BrowHooks h(BrowCtrl.get());
        DatenFkt->Aendern(AOwner, BrowCtrl ? &h : nullptr, -1);
    }
}

void TDatenListeCtrl::Suche()
{
    if (DatenFkt) {
        qdlistenintern::BrowHooks h(BrowCtrl.get());
        DatenFkt->Suche(BrowCtrl ? &h : nullptr);
    }
}

void TDatenListeCtrl::Loeschen()
{
    if (DatenFkt && BrowCtrl) {
        qdlistenintern::BrowHooks h(BrowCtrl.get());
        DatenFkt->Loeschen(&h, -1);
    }
}

void TDatenListeCtrl::Drucken()
{
    if (BrowCtrl)
        BrowCtrl->Zeilendruck();
}

bool TDatenListeCtrl::Uebernahme()
{
    // UebernahmeRef is overwritten even on failure; without a browse controller it becomes 0 and
    // the result is false.
    int ref = 0;
    const bool r = BrowCtrl && BrowCtrl->GetRef(ref);
    UebernahmeRef = ref;
    return r;
}

void TDatenListeCtrl::ErstelleForm(const TFktUebernahme &Fktuebernahme, bool gross)
{
    // An existing form is kept, and the callback and size passed with a repeated call are then
    // ignored. InitBrowCtrl follows the assignment so that it can reach the form.
    if (!DatenListeForm) {
        DatenListeForm = std::make_unique<TDatenListeForm>(AOwner, this, MitUebernahme, gross,
                                                           Caption, Fktuebernahme);
        InitBrowCtrl();
    }
    TDatenListeForm *f = DatenListeForm.get();
    if (!HinweisUnterSchaltern.isEmpty()) {
        f->lHinweisUnterSchaltern->setText(HinweisUnterSchaltern);
        f->lHinweisUnterSchaltern->show();
        if (!LinkUnterSchaltern.isEmpty()) {
            f->lHinweisUnterSchaltern->setStyleSheet(
                QStringLiteral("color: blue; text-decoration: underline;"));
            f->lHinweisUnterSchaltern->setCursor(Qt::PointingHandCursor);
        }
    }
    if (BrowCtrl)
        BrowCtrl->UpdateBrow();
    PostCreate();
    Aktiv = true;
}

void TDatenListeCtrl::showform()
{
    if (!DatenListeForm)
        return;
    DatenListeForm->show();
    Aktiv = true;
}

bool TDatenListeCtrl::hideform()
{
    // Aktiv is cleared here, so a second call in a row returns false.
    if (!Aktiv)
        return false;
    Aktiv = false;
    if (DatenListeForm)
        DatenListeForm->hide();
    return true;
}

void TDatenListeCtrl::ErstelleUndShowForm(const TFktUebernahme &Fktuebernahme, bool gross)
{
    ErstelleForm(Fktuebernahme, gross);
    showform();
}

void TDatenListeCtrl::DestroyForm()
{
    DatenListeForm.reset();
}

void TDatenListeCtrl::LinkUnterSchalternClick()
{
    if (!LinkUnterSchaltern.isEmpty())
        qdbase::Go2InternetOderHinweis(LinkUnterSchaltern);
}

bool TDatenListeCtrl::Execute()
{
    bool ergebnis = false;
    try {
        ErstelleForm({}, false);
        ergebnis = DatenListeForm->ShowTransparentModal() == mrOk;
        // Runs while the form still exists. If it throws, the result assigned before it is still
        // returned.
        PostShow(ergebnis);
    } catch (const std::exception &e) {
        // The window's own failure ends the display; the list's operations report theirs.
        qdlistenintern::protokolliere(QStringLiteral("Listenfenster: ") +
                                      QString::fromUtf8(e.what()));
    }
    DestroyForm();
    Aktiv = false;
    return ergebnis;
}
