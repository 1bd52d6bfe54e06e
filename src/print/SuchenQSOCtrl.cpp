/*
 * Controls the QSO search dialog. Execute loads the project's stored search settings into a
 * record, shows the form and, after OK, hands the record to StarteSuche, which writes the settings
 * back and starts the search. The settings are the link to DoSuche: field index and re-sort choice
 * travel through the project, while text, side and starting point are passed as arguments.
 */
#include "print/SuchenQSOCtrl.h"

#include "base/oDates.h"
#include "data/oSetups.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "print/PrintIntern.h"
#include "print/SuchenQSOFkt.h"
#include "print/SuchenQSOForm.h"
#include "print/auswahlqso.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <exception>

namespace {

// Answers a copy, so changes count only after setLL. Without a project it is a default record.
TLLogbuch suchEinstellungen(TDatenQSOBrowCtrl *c)
{
    TLLogbuch LL;
    if (c && c->dbProjectFest)
        c->dbProjectFest->getLL_(LL);
    return LL;
}

} // namespace

std::unique_ptr<TSuchenQSOCtrl> TSuchenQSOCtrl::InitDirekt(TDatenQSOBrowCtrl *BrowCtrl)
{
    auto c = std::unique_ptr<TSuchenQSOCtrl>(new TSuchenQSOCtrl);
    c->BrowCtrl = BrowCtrl;
    return c;
}

// Builds the form ahead of time, without a browser. InitMitDaten has to supply one before Execute,
// or the field list stays empty and StarteSuche returns at once.
std::unique_ptr<TSuchenQSOCtrl> TSuchenQSOCtrl::Preload()
{
    auto c = std::unique_ptr<TSuchenQSOCtrl>(new TSuchenQSOCtrl);
    c->Form = std::make_unique<TSuchenQSOForm>(nullptr, c.get());
    return c;
}

TSuchenQSOCtrl::~TSuchenQSOCtrl() = default;

void TSuchenQSOCtrl::InitMitDaten(TDatenQSOBrowCtrl *c)
{
    BrowCtrl = c;
}

bool TSuchenQSOCtrl::Execute()
{
    if (!Form)
        Form = std::make_unique<TSuchenQSOForm>(nullptr, this);
    TSuchenQSOCtrlRec R;
    bool ok = false;
    LadeSuchRec(R);
    Form->DatenInForm(R);
    if (Form->ShowTransparentModal() == mrOk) {
        ok = true;
        try {
            Form->DatenAusForm(R);
            StarteSuche(R);
        } catch (const std::exception &) {
        }
    }
    R.TSsuchfeld.reset();
    // With preloads on the form is kept for the next call; otherwise Execute builds a new one each
    // time.
    if (!qdprint::intern::mitPreloads())
        Form.reset();
    return ok;
}

void TSuchenQSOCtrl::LadeSuchRec(TSuchenQSOCtrlRec &R)
{
    R = TSuchenQSOCtrlRec{};
    R.TSsuchfeld = std::make_unique<QStringList>();
    if (!BrowCtrl || !BrowCtrl->dbProjectFest)
        return;
    const TLLogbuch LL = suchEinstellungen(BrowCtrl);
    BrowCtrl->dbProjectFest->getSortItems(*R.TSsuchfeld, nullptr,
                                          BrowCtrl->eShowLogWas == eShowPendrova,
                                          feldOptionBit(eProjectFeldKlein), false);
    R.eSuchfeld_itemindex = LL.Suchindex;
    R.eSort_checked = LL.suchesortchecked != 0;
    R.eBeginn_checked = LL.suchebeginnchecked != 0;
    R.combower_itemindex = LL.suchewer;
}

void TSuchenQSOCtrl::GetSort(int32_t, bool &sortenabled, bool &sortchecked)
{
    const TLLogbuch LL = suchEinstellungen(BrowCtrl);
    if (LL.DateiTyp == qdqso::kDateiTypStandard) {
        sortenabled = true;
        sortchecked = LL.suchesortchecked != 0;
    }
}

void TSuchenQSOCtrl::StarteSuche(TSuchenQSOCtrlRec &R)
{
    if (!BrowCtrl || !BrowCtrl->dbProjectFest)
        return;
    TdbProject *p = BrowCtrl->dbProjectFest;
    TLLogbuch LL = suchEinstellungen(BrowCtrl);
    // The index is stored in one byte. The clamp turns -1 into 0 and 300 into 255; a bare cast
    // would wrap 300 to 44.
    LL.Suchindex = uint8_t(std::clamp(R.eSuchfeld_itemindex, 0, 255));
    LL.suchesortchecked = R.eSort_checked ? 255 : 0;
    LL.suchebeginnchecked = R.eBeginn_checked ? 255 : 0;
    QString text = R.suche_s;
    if (LL.DateiTyp == qdqso::kDateiTypStandard) {
        const int g =
            p->SortlistIndex2GlobCNr_(LL.Suchindex, feldOptionBit(eProjectFeldKlein), false, false);
        const enumLbWas was = BrowCtrl->eLbWas;
        const bool award =
            was == eLbFiEingereicht || was == eLbFiBestaetigt || was == eLbFiGesperrt;
        // Re-sorting needs a key for the field. The range test comes first because the cast would
        // wrap larger numbers. With the flag cleared, DoSuche searches in the list's present
        // order.
        if (g <= 0 || g > 255 || p->getKeyLen(uint8_t(g), award) == 0)
            LL.suchesortchecked = 0;
        if (g == 1)
            text = SuchDatum(text);
    }
    // Must come before DoSuche, which reads index and re-sort flag back from the project.
    p->setLL(LL);
    p->Change(eDBChangeStd);
    // A ticked "ab Beginn suchen" starts at the first record.
    oSuchenQSOFkt().DoSuche(BrowCtrl, text, R.combower_itemindex == 0, R.eBeginn_checked);
}
