#include "label/designer/MaskenEditorFenster.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/MaskenEditorRec.h"

#include <QLabel>

namespace qdlabel {

TMaskenEditorFenster::TMaskenEditorFenster(QWidget *owner, TLabelMaskenEditorLayoutCtrl *layout,
                                           const char *name)
    : TqvForm(owner), layout_(layout), blatt_(std::make_unique<TQvBlatt>())
{
    setObjectName(QString::fromLatin1(name));
    // In the editor Escape clears the selection; it never closes the design.
    setProperty(qdbase::kEscapeBleibt, true);
}

TMaskenEditorFenster::~TMaskenEditorFenster() = default;

TLabelMaskenEditorCtrl *TMaskenEditorFenster::st() const
{
    return layout_ ? layout_->Ctrl : nullptr;
}

void TMaskenEditorFenster::werkzeugWechsel(TLabelMaskenEditorCtrl &s)
{
    blatt_->BeendeDrehung();
    s.LoescheMarkierung();
    beendePolylinie();
    designer::entferneUnfertigenText(s, *blatt_);
    DemarkiereElemente(*blatt_);
    s.NeuEingabe = eNeuEingabeNichts;
    ShowPanel(0);
}

void TMaskenEditorFenster::verbindeBlatt()
{
    blatt_->OnFadenkreuz = [this](int32_t x, int32_t y) {
        LinealOben->UpdateFaden(x, y);
        LinealLinks->UpdateFaden(x, y);
    };
    blatt_->OnGeaendert = [this](bool g) { SetGeaendertVermerk(g); };
}

void TMaskenEditorFenster::SetGeaendertVermerk(bool b)
{
    const QString t = b ? Sprachtext(QStringLiteral("Geändert")) : QString();
    if (lGeandert->text() != t)
        lGeandert->setText(t);
}

// ---- controller base

QMenuBar *TLabelMaskenEditorLayoutCtrl::Hauptmenue() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? f->MainMenu1 : nullptr;
}

QWidget *TLabelMaskenEditorLayoutCtrl::Hauptpanel() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? f->Hauptpanel() : nullptr;
}

TQvBlatt *TLabelMaskenEditorLayoutCtrl::Blattcontainer() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? &f->Blatt() : nullptr;
}

TQvEtik *TLabelMaskenEditorLayoutCtrl::GetLabelblatt() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? &f->Blatt().LabelBlatt : nullptr;
}

void TLabelMaskenEditorLayoutCtrl::SetGeaendertVermerk(bool b)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->SetGeaendertVermerk(b);
}

void TLabelMaskenEditorLayoutCtrl::ShowVorlageHinweis()
{
    if (TMaskenEditorFenster *f = Fenster())
        f->ShowVorlageHinweis();
}

void TLabelMaskenEditorLayoutCtrl::ZoomProzent(double prozent, int32_t x, int32_t y)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->ZoomProzent(prozent, x, y);
}

void TLabelMaskenEditorLayoutCtrl::DatenInForm(const TMaskenEditorDatenRec &rec)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->DatenInForm(rec);
}

void TLabelMaskenEditorLayoutCtrl::DatenAusForm(TMaskenEditorDatenRec &rec)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->DatenAusform(rec);
}

void TLabelMaskenEditorLayoutCtrl::UpdateVisu(const TMaskenEditorVisuRec &rec)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->UpdateVisu(rec);
}

void TLabelMaskenEditorLayoutCtrl::GetVisu(TMaskenEditorVisuRec &rec)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->GetVisu(rec);
}

void TLabelMaskenEditorLayoutCtrl::UpdateMenu(const TMaskenEditorMenuRec &rec)
{
    if (TMaskenEditorFenster *f = Fenster())
        f->UpdateMenu(rec);
}

} // namespace qdlabel
