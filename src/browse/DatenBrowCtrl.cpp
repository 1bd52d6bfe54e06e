/*
 * Passes the data operations of a list screen on to its browse panel: references go out before a
 * change or delete, and the panel is positioned again or refreshed once an operation reports
 * success. VorAendern and VorLoeschen supply the references, and the handlers for change, new and
 * search end in aufRef. The remaining methods rebuild the sort choices, attach a search panel and
 * work out row colours. The panel is held in a QPointer, so the methods that use it test it first.
 */
#include "browse/DatenBrowCtrl.h"

#include "ui/qvForm.h"
#include "browse/DBGrid.h"
#include "browse/ListenLayout.h"
#include "browse/qvBrow.h"
#include "browse/qvSuchPanel.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvEdit.h"

#include <QLocale>

namespace {
// Percentage by which the current row's brush departs from the marked row's; DBListeColors chooses
// the sign.
constexpr float kAktuellVonMarkiert = 60;
constexpr uint32_t kWeiss = 0xFFFFFF;
} // namespace

TDatenBrowCtrl::TDatenBrowCtrl(TqvBrow *Brow, bool, TdbBase *dbFeld, TqvForm *SkalForm_,
                               enumbrLayoutInhalt)
    : browdbFeld(dbFeld), brow(Brow), SkalForm(SkalForm_)
{
    if (brow)
        brow->GridSetDefaultdrawing(false);
}

TDatenBrowCtrl::~TDatenBrowCtrl() = default;

TBrowKeyStr TDatenBrowCtrl::DoBrowSuchFeld2KeyStr()
{
    // The text is cut after upper-casing, because that can lengthen it: "ß" becomes "SS".
    if (!brow || !brow->eSuchFeld)
        return TBrowKeyStr();
    return QLocale().toUpper(brow->eSuchFeld->text()).left(KBrKeyLaenge);
}

bool TDatenBrowCtrl::GetRef(int &aref)
{
    // Cleared first, so a caller that ignores the result sees 0 and not an old reference.
    aref = 0;
    return brow && brow->GetRef(aref);
}

void TDatenBrowCtrl::aufRef(int aref)
{
    if (brow)
        brow->SetAndUpdateBrowser(aref, eBrowRefExakt, true);
}

bool TDatenBrowCtrl::VorLoeschen(QStringList &TS)
{
    if (!brow || !brow->iAktueller())
        return false;
    // The numbers come from the controller's own table, or from the panel's where it has none, one
    // per step of the walk. The markers are cleared after the walk because the walk runs over
    // them.
    if (brow->internselect_markiert()) {
        TdbBase *t = browdbFeld ? browdbFeld : brow->dbFeld;
        for (bool ok = brow->internselect_erste(); ok; ok = brow->internselect_naechste())
            if (brow->internselect_getDBFeld() && t)
                TS << QString::number(t->getWorkRefNr());
        brow->internselect_LoescheAlleMarker();
    } else {
        TS << QString::number(brow->GetCurrentDatRef());
    }
    // TS is appended to, so entries the caller passed in count here too.
    return !TS.isEmpty();
}

void TDatenBrowCtrl::NachLoeschen(bool ok)
{
    if (!ok || !brow)
        return;
    switch (brow->getBrowTyp()) {
    case eBrowTypDBGrid:
    case eBrowTypDBliste:
        if (brow->serving() && brow->serving()->DBGrid())
            brow->serving()->DBGrid()->refresh_Position2();
        else
            brow->RefreshBrow();
        break;
    case eBrowTypStringgrid: {
        // The line step comes before GetCurrentDatRef is read, so the search below starts from the
        // reference that is current after the step.
        brow->lwLineDown();
        if (brow->getBrowTreiberTyp() == eTreiberSQLite)
            if (TdbTreiber *tr = brow->TabellenTreiber())
                if (tr->SqLiteTreiber)
                    tr->SqLiteTreiber->Locatestattselect = false;
        brow->SetAndUpdateBrowser(brow->GetCurrentDatRef(), eBrowRefNaechste, true);
        break;
    }
    default:
        break;
    }
}

bool TDatenBrowCtrl::VorAendern(int &aref)
{
    return GetRef(aref);
}

void TDatenBrowCtrl::NachAendern(bool ok, int aref)
{
    if (ok)
        aufRef(aref);
}

void TDatenBrowCtrl::NachNeu(bool ok, int aref)
{
    if (ok)
        aufRef(aref);
}

void TDatenBrowCtrl::NachSuche(bool ok, int aref)
{
    if (ok)
        aufRef(aref);
}

void TDatenBrowCtrl::SchreibeSpalten()
{
    if (brow)
        brow->speicher_in_registry();
}

void TDatenBrowCtrl::UpdateBrow()
{
    if (!brow)
        return;
    // Read before InitSortList rebuilds the choices, then set again on the new list.
    const int idx = brow->SortlistItemIndex();
    brow->InitSortList();
    brow->SetSortlistItemIndex(idx);
    brow->Wechsle_Sortierung(true);
    // The sort box names the order the list is in, also when it opened on another key than
    // its first choice.
    const bool alt = brow->SortList2KeyOhneAction;
    // Set just for the SortList2Key query below and put back to its earlier value, which may
    // already have been true.
    brow->SortList2KeyOhneAction = true;
    TBrowKeyStr lo, hi;
    const int gewaehlt = idx >= 0 ? brow->SortList2Key(idx, lo, hi) : 0;
    brow->SortList2KeyOhneAction = alt;
    if (gewaehlt != brow->GetCurrentKeyNr())
        brow->ZeigeAktuelleSortierung();
}

void TDatenBrowCtrl::InitSuche(const QString &text, int id, int anzfrueher, int heightprozent)
{
    if (!brow)
        return;
    QWidget *eltern = brow->parentWidget();
    // Created on the first call and reused afterwards; a panel destroyed meanwhile leaves the
    // QPointer null and is made anew.
    if (!panelsuchetop) {
        panelsuchetop = new TqvSuchPanel(eltern);
        panelsuchetop->SetMuster(ePaintPSeiten);
        panelsuchetop->setContentsMargins(0, 0, 0, 0);
    }
    QWidget *behaelter = eltern && eltern->parentWidget() ? eltern->parentWidget() : eltern;
    panelsuchetop->InitSuche(
        text, behaelter, heightprozent, [this](QObject *sender) { DoBrowSuchPanelSuche(sender); },
        anzfrueher, id, false, brow);
    panelsuchetop->show();
    brow->MitSuche = false;
}

void TDatenBrowCtrl::AktualisiereListenVonRechts(bool MitSpalten, bool, bool, bool Update,
                                                 TdbProject *)
{
    if (!brow)
        return;
    if (brow->brLayout != ebrLayoutLang)
        brow->AnpassungPanels();
    // MitSpalten takes precedence: with both flags set the list is re-sorted and the separate
    // repositioning is skipped.
    if (MitSpalten)
        brow->Wechsle_Sortierung(true);
    else if (Update)
        brow->SetAndUpdateBrowser(0, eBrowRefExakt, true);
}

DBListeFarben TDatenBrowCtrl::DBListeColors()
{
    DBListeFarben r;
    r.mitcolorspalte = oSetups && oSetups->getLayout()->MitSpaltenColorAllg;
    const ToLayoutBasis &lb = oLayoutBasis();
    const GridZeilenFarben ungerade = lb.GetColorsGridRowDB(false, false, false, 1);
    const GridZeilenFarben gerade = lb.GetColorsGridRowDB(false, false, false, 2);
    GridZeilenFarben aktuell = lb.GetColorsGridRowDB(true, false, false, 1);
    const GridZeilenFarben markiert = lb.GetColorsGridRowDB(false, false, true, 1);
    // A negative percentage is used when the marked brush pairs with white or a night scheme is
    // active, a positive one otherwise.
    const bool dunkler = ToGrafik::GetColorSchwarzWeiss_gc(markiert.rectbrushcolor) == kWeiss ||
                         ToLayoutBasis::istNacht(lb.Farbschema());
    aktuell.rectbrushcolor = ToGrafik::GetColorProzent_gc(
        markiert.rectbrushcolor, dunkler ? -kAktuellVonMarkiert : kAktuellVonMarkiert);
    size_t i = 0;
    // Four entries per row kind in this order, so the current row fills 8 to 11 and the marked row
    // 12 to 15.
    for (const GridZeilenFarben &f : {ungerade, gerade, aktuell, markiert}) {
        r.farben[i++] = f.rectbrushcolor;
        r.farben[i++] = f.rectpencolor;
        r.farben[i++] = f.linepencolor;
        r.farben[i++] = f.fontcolor;
    }
    return r;
}

void TDatenBrowCtrl::BrowOnDrawDBListeColors()
{
    // The painted list serves only in the modern layout, which is off: it has no colour
    // receiver yet, so the colours are only worked out.
    DBListeColors();
}
