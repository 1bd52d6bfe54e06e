// The classic editor window: the panel records to and from its controls.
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
using designer::zahlWert;

// ---- panel records

namespace {

using KlassischZahl = designer::ZahlFeld<TMaskenEditor>;
using KF = TMaskenEditor;
using KR = TMaskenEditorDatenRec;
// The number fields of the bar, in the order they are filled.
constexpr KlassischZahl kKlassischZahlen[] = {{&KF::eSGroesse, &KR::eSGroesse},
                                              {&KF::eHoehe, &KR::eHoehe},
                                              {&KF::ebreite, &KR::eBreite},
                                              {&KF::eOben, &KR::eOben},
                                              {&KF::eLinks, &KR::eLinks},
                                              {&KF::eHoeheProz, &KR::eHoeheProz},
                                              {&KF::eBreiteProz, &KR::eBreiteProz},
                                              {&KF::ewinkel, &KR::eWinkel},
                                              {&KF::eLinie, &KR::eLinie}};

} // namespace

// Bundles the style controls for the designer helpers. The braces fill the struct by position, so
// the order here has to match the members of StilFelder. DatenInForm and DatenAusform both go
// through this list, so a value is read back from the control it was written to.
designer::StilFelder TMaskenEditor::stilFelder() const
{
    return {panelFarbeUmriss, PanelFarbeVoll, checkTransparent, eStyle,
            eSchriftbox,      eSchrifttyp,    checkSpezial};
}

// Fills the bar from the record: text, memo, numbers and style go to controls, the rest into
// intern members. DatenAusform is the way back, so a field added here needs its line there too.
void TMaskenEditor::DatenInForm(const TMaskenEditorDatenRec &r)
{
    // Held until the method returns, so it spans every control filled below.
    const designer::AenderungsSperre sperre(st());
    {
        // Keeps eText from emitting signals while its text is set. The inner block ends the
        // blocking at once, so later typing is reported again.
        const QSignalBlocker b(eText);
        eText->setText(r.eText);
    }
    designer::zeigeMemoText(*etextfeld, r.eTextfeld);
    designer::zahlenInForm(*this, kKlassischZahlen, r);
    designer::stilInForm(stilFelder(), r);
    // These values have no control in this method. They are parked in members so that DatenAusform
    // can hand them back; without that, a trip through the bar would lose them.
    internDSNummer = r.eDSNummer;
    internFormat = r.eFormat;
    internHoriz = r.eHoriz;
    internVertikal = r.eVertikal;
    internSpezial1 = r.eSpezial1;
    internSpezial2 = r.eSpezial2;
    internSpezial3 = r.eSpezial3;
}

// Collects the record from the bar, field by field. The record is not reset first, so a field not
// written here or by the helpers keeps what the caller had in it.
void TMaskenEditor::DatenAusform(TMaskenEditorDatenRec &r)
{
    r.eText = eText->text();
    r.eTextfeld = designer::memoText(*etextfeld);
    designer::zahlenAusForm(*this, kKlassischZahlen, r);
    designer::stilAusForm(stilFelder(), r);
    r.eDSNummer = internDSNummer;
    r.eFormat = internFormat;
    r.eHoriz = internHoriz;
    r.eVertikal = internVertikal;
    r.eSpezial1 = double(internSpezial1);
    r.eSpezial2 = double(internSpezial2);
    r.eSpezial3 = double(internSpezial3);
}

namespace klassisch {

// Ties one flag of the visibility record to one widget. The same row serves both directions:
// UpdateVisu applies the flag, GetVisu reads it back.
struct LeistenBindung
{
    // A pointer to member, not to a value: it names the flag inside whichever record is passed in,
    // applied as r.*flag.
    bool TMaskenEditorVisuRec::*flag;
    // True when the flag means shown or hidden, false when it means enabled or disabled.
    bool sichtbar;
    QWidget *ziel;
};

// Built anew on each call because the rows hold the widget pointers of the given window. A widget
// with both kinds of flag has two rows, as eHoehe with eHoehe_en and eHoehe_vis; others have one,
// such as ewinkel, which can be disabled here but not hidden.
std::vector<LeistenBindung> leistenBindungen(TMaskenEditor &f)
{
    using R = TMaskenEditorVisuRec;
    return {
        {&R::eWinkel_en, false, f.ewinkel},
        {&R::btnOptionen_en, false, f.btnOptionen},
        {&R::PanelTextfeld_en, false, f.paneltextfeld},
        {&R::PanelText_en, false, f.PanelText},
        {&R::CheckTransparent_en, false, f.checkTransparent},
        {&R::eStyle_en, false, f.eStyle},
        {&R::btnFarbeVoll_en, false, f.btnFarbeVoll},
        {&R::btnFarbeUmriss_en, false, f.btnFarbeUmriss},
        {&R::eLinie_en, false, f.eLinie},
        {&R::eHoeheproz_en, false, f.eHoeheProz},
        {&R::eBreiteProz_en, false, f.eBreiteProz},
        {&R::eHoehe_en, false, f.eHoehe},
        {&R::eBreite_en, false, f.ebreite},
        {&R::eOben_en, false, f.eOben},
        {&R::eLinks_en, false, f.eLinks},
        {&R::btnZuweisen_en, false, f.btnZuweisen},
        {&R::btnWinkel_en, false, f.btnWinkel},
        {&R::eSchriftbox_en, false, f.eSchriftbox},
        {&R::eSchrifttyp_en, false, f.eSchrifttyp},
        {&R::eSGroesse_en, false, f.eSGroesse},
        {&R::lSGroesse_en, false, f.lSGroesse},
        {&R::CheckSpezial_en, false, f.checkSpezial},
        {&R::StatusZeile_vis, true, f.Statuszeile},
        {&R::eStyle_vis, true, f.eStyle},
        {&R::btnFarbeVoll_vis, true, f.btnFarbeVoll},
        {&R::panelFarbeVollUntergrund_vis, true, f.PanelFarbeVoll},
        {&R::btnFarbeUmriss_vis, true, f.btnFarbeUmriss},
        {&R::panelFarbeUmrissUntergrund_vis, true, f.panelFarbeUmriss},
        {&R::eLinie_vis, true, f.eLinie},
        {&R::eHoeheproz_vis, true, f.eHoeheProz},
        {&R::eBreiteProz_vis, true, f.eBreiteProz},
        {&R::eBreite_vis, true, f.ebreite},
        {&R::eHoehe_vis, true, f.eHoehe},
        {&R::eSGroesse_vis, true, f.eSGroesse},
        {&R::lSGroesse_vis, true, f.lSGroesse},
        {&R::PanelText_vis, true, f.PanelText},
        {&R::PanelTextfeld_vis, true, f.paneltextfeld},
        {&R::eText_vis, true, f.eText},
        {&R::eTextfeld_vis, true, f.etextfeld},
    };
}

} // namespace klassisch

using namespace klassisch;

// Brings the bar to the state in the record and touches a widget just where its state differs,
// which spares needless repaints and layout passes.
void TMaskenEditor::UpdateVisu(const TMaskenEditorVisuRec &r)
{
    for (const LeistenBindung &b : leistenBindungen(*this)) {
        const bool v = r.*b.flag;
        if (b.sichtbar) {
            // Hidden equal to wanted means a mismatch: hidden and v true shows the widget, not
            // hidden and v false hides it. isHidden is used because isVisible is also false while
            // the window itself is not yet shown.
            if (b.ziel->isHidden() == v)
                b.ziel->setVisible(v);
        } else if (b.ziel->isEnabled() != v) {
            b.ziel->setEnabled(v);
        }
    }
    if (PlatzhalterListe->isHidden() == r.platzhalter_vis)
        PlatzhalterListe->setVisible(r.platzhalter_vis);
    // The top ruler's state stands for both, so the two are switched together. The crosshair
    // setting is passed along with it.
    if (LinealOben->isHidden() == r.Lineal_vis)
        for (TQvLineal *l : {LinealOben, LinealLinks})
            l->SetVis(r.Lineal_vis, blatt_->LabelBlatt.FFadenkreuz);
    if (checkSpezial->text() != r.CheckSpezial_caption)
        checkSpezial->setText(r.CheckSpezial_caption);
}

// Reads the present state back with the tests UpdateVisu uses, so a record fetched here and
// applied again leaves the bar as it is.
void TMaskenEditor::GetVisu(TMaskenEditorVisuRec &r)
{
    // Flags without a row in the table keep their default value.
    r = TMaskenEditorVisuRec{};
    for (const LeistenBindung &b : leistenBindungen(*this))
        r.*b.flag = b.sichtbar ? !b.ziel->isHidden() : b.ziel->isEnabled();
    r.platzhalter_vis = !PlatzhalterListe->isHidden();
    r.Lineal_vis = !LinealOben->isHidden();
    r.CheckSpezial_caption = checkSpezial->text();
}

namespace klassisch {

// Finds a menu action by its object name, in submenus too. The result is null when no action has
// that name, so callers test it.
QAction *menuePunkt(TMaskenEditor &f, const char *name)
{
    return f.MainMenu1->findChild<QAction *>(QString::fromLatin1(name),
                                             Qt::FindChildrenRecursively);
}

} // namespace klassisch

// Expands to one lookup per menu flag. The field name itself becomes the searched string, so an
// action's object name must equal its field in the record; renaming just one of them silently cuts
// the link.
void TMaskenEditor::UpdateMenu(const TMaskenEditorMenuRec &r)
{
#define QD3_MENU(S, F)                                                                             \
    if (QAction *a = menuePunkt(*this, #F))                                                        \
        a->setEnabled(r.F);
    QD_MENU_FLAGS(QD3_MENU)
#undef QD3_MENU
}

// The counterpart of UpdateMenu, with the same lookup by name. A flag whose action is not found
// keeps the default set by the reset below.
void TMaskenEditor::GetMenu(TMaskenEditorMenuRec &r)
{
    r = TMaskenEditorMenuRec{};
#define QD3_MENU(S, F)                                                                             \
    if (QAction *a = menuePunkt(*this, #F))                                                        \
        r.F = a->isEnabled();
    QD_MENU_FLAGS(QD3_MENU)
#undef QD3_MENU
}

} // namespace qdlabel
