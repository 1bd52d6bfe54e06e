/*
 * Holds the state of the property panel as plain values, gathered in EditorPanelState, so that
 * filling the panel or taking it back works on data and not on controls. Values, control states,
 * command states and change flags are separate records and can be reset one by one. Freshly
 * constructed, the records have every control and command disabled, every control hidden and no
 * change noted, so whoever fills them has to switch on what an element needs. Two small functions
 * at the end translate between pen styles and the numbers the panel uses for them.
 */
#pragma once
// The records through which the template editor's state owner and the elements exchange the
// property panel: its values, the enabled, visible and caption states of its controls, the
// enabled states of the element commands and the change flags.
#include "label/elements/QvCanvas.h"
#include "base/LayoutTypen.h"

#include <QString>
#include <cstdint>

namespace qdlabel {

// The values carry no mark for "not set": 0, false or an empty text is the default and can equally
// be a real entry. Whether a value was changed has to be read from TMaskenEditorChangedRec, not
// from the value itself.
struct TMaskenEditorDatenRec
{
    // General-purpose values whose labels are not fixed: the texts come from lSpezial1_caption to
    // lSpezial3_caption in TMaskenEditorVisuRec.
    double eSpezial1 = 0, eSpezial2 = 0, eSpezial3 = 0;
    QString eText, eTextfeld;
    double eSGroesse = 0;
    int32_t eDSNummer = 0;
    QString eFormat;
    double eLinks = 0, eOben = 0, eBreite = 0, eHoehe = 0;
    // Percentages of OrigBreite and OrigHoehe in EditorPanelState, not of eBreite and eHoehe
    // above. With OrigBreite at 80, an entry of 50 stands for a width of 40.
    double eBreiteProz = 0, eHoeheProz = 0;
    double eWinkel = 0; // degrees
    double eLinie = 0;
    double eMPx = 0, eMPy = 0;
    uint32_t FarbeVoll = 0;
    int32_t FarbeVollWidth = 0;
    uint32_t FarbeUmriss = 0;
    bool Transparent = false;
    int32_t eStyle = 0;
    QString Schrift;
    // A set of styles; 0 is the empty set, a font without any style.
    TFontStyles Schrifttyp = 0;
    bool Spezial = false, Spezial2 = false;
    uint32_t Gradientstartcolor = 0, Gradientendcolor = 0;
    int32_t gradientwidth = 0;
    QString Feldindex;
    int32_t eHoriz = 0, eVertikal = 0;
};

// Enabled (_en) and visible (_vis) are independent flags: setting one does not touch the other,
// and a control that the user is to operate needs both where both exist. Starting from a fresh
// record avoids carrying over flags from the element shown before.
struct TMaskenEditorVisuRec
{
    bool eWinkel_en = false;
    bool lOptionenNur_vis = false;
    bool btnOptionenNur1_en = false;
    bool btnOptionenNur2_en = false;
    bool lOptionenNicht_vis = false;
    bool btnOptionenNicht1_en = false;
    bool btnOptionenNicht2_en = false;
    bool lOptionenOptional_vis = false;
    bool btnOptionenOptional1_en = false;
    bool btnOptionenOptional2_en = false;
    bool eAusrichtung_vis = false;
    bool lFeldindex_vis = false;
    bool btnOptionen_en = false;
    bool eDSNummer_en = false;
    bool eDSNummer_vis = false;
    bool lDSNummer_vis = false;
    bool eVertikal_en = false;
    bool eHoriz_en = false;
    bool eVertikal_vis = false;
    bool eHoriz_vis = false;
    bool eFormat_en = false;
    bool eFormat_vis = false;
    bool lFormat_vis = false;
    bool eMPx_en = false;
    bool eMPy_en = false;
    bool lMPx1_en = false;
    bool lMPy1_en = false;
    bool lMPx2_en = false;
    bool lMPy2_en = false;
    bool PanelText_en = false;
    bool PanelTextfeld_en = false;
    bool eStyle_en = false;
    bool eStyle_vis = false;
    bool CheckTransparent_en = false;
    bool btnFarbeVoll_en = false;
    bool btnFarbeVoll_vis = false;
    bool lFarbeVoll_vis = false;
    bool panelFarbeVollUntergrund_vis = false;
    bool btnFarbeUmriss_en = false;
    bool btnFarbeUmriss_vis = false;
    bool panelFarbeUmrissUntergrund_vis = false;
    bool eLinie_en = false;
    bool eLinie_vis = false;
    bool eHoeheproz_en = false;
    bool eBreiteProz_en = false;
    bool eHoeheproz_vis = false;
    bool eBreiteProz_vis = false;
    bool lHoeheproz_vis = false;
    bool lBreiteProz_vis = false;
    bool btnSchlossAuf_vis = false;
    bool btnSchlossZu_vis = false;
    bool eHoehe_en = false;
    bool eBreite_en = false;
    bool eBreite_vis = false;
    bool lBreite_vis = false;
    bool imgBreite_vis = false;
    bool eHoehe_vis = false;
    bool lHoehe_vis = false;
    bool imgHoehe_vis = false;
    bool eOben_en = false;
    bool eLinks_en = false;
    bool btnZuweisen_en = false;
    bool btnWinkel_en = false;
    bool eSchriftbox_en = false;
    bool eSchrifttyp_en = false;
    bool eSGroesse_en = false;
    bool lSGroesse_en = false;
    bool eSGroesse_vis = false;
    bool lSGroesse_vis = false;
    bool CheckSpezial_en = false;
    bool eSpezial1_en = false;
    bool eSpezial2_en = false;
    bool eSpezial3_en = false;
    bool eSpezial1_vis = false;
    bool eSpezial2_vis = false;
    bool eSpezial3_vis = false;
    bool lSpezial1_vis = false;
    bool lSpezial2_vis = false;
    bool lSpezial3_vis = false;
    bool CheckSpezial_vis = false;
    // Captions start empty and are not tied to the visible flags, so code that shows one of these
    // controls has to set its text as well.
    QString CheckSpezial_caption;
    QString lSpezial1_caption;
    QString lSpezial2_caption;
    QString lSpezial3_caption;
    QString eSpezial3_Picturemask;
    QString CheckSpezial2_caption;
    bool CheckSpezial2_en = false;
    bool CheckSpezial2_vis = false;
    bool GroupBoxWeitere_vis = false;
    bool GroupBoxSchrift_vis = false;
    QString GroupBoxSchrift_Caption;
    QString GroupBoxFarben_Caption;
    bool PanelTextfeld_vis = false;
    bool PanelText_vis = false;
    bool SpulenUntergrund_vis = false;
    bool SpulenBox_vis = false;
    bool lText_vis = false;
    bool eText_vis = false;
    bool lTextfeld_vis = false;
    bool eTextfeld_vis = false;
    QString lOptionenNur_caption;
    QString lOptionenNicht_caption;
    QString lOptionenOptional_caption;
    bool platzhalter_vis = false;
    bool Lineal_vis = false;
    bool StatusZeile_vis = false;

    // Shows or hides the width and height fields with their labels and pictures.
    void ZeigeGroesse(bool ja)
    {
        // Changes visibility alone: eBreite_en and eHoehe_en keep their values, as do the flags of
        // the percentage fields and the lock buttons. After ZeigeGroesse(false) a field can
        // therefore still be marked as enabled while hidden.
        eBreite_vis = lBreite_vis = imgBreite_vis = ja;
        eHoehe_vis = lHoehe_vis = imgHoehe_vis = ja;
    }
};

// Kept apart from the panel's flags, so disabling a field there leaves the matching command here
// as it was.
struct TMaskenEditorMenuRec
{
    bool mmDrehen_en = false;
    bool mmHorizontalSpiegeln_en = false;
    bool mmVertikalSpiegeln_en = false;
    bool mmSymbolAufloesen_en = false;
    bool mmOptionen_en = false;
    bool mmEinsNachvorne_en = false;
    bool mmEinsNachhinten_en = false;
    bool mmGroesse_en = false;
    bool mmNachvorne_en = false;
    bool mmNachhinten_en = false;
    bool mmPosition_en = false;
    bool mmLschen_en = false;
    bool mmDuplizieren_en = false;
    bool mmEinfgen_en = false;
    bool mmKopieren_en = false;
    bool mmAusschneiden_en = false;
    bool mmText_en = false;
    bool mmtextFormatieren_en = false;
};

struct TMaskenEditorChangedRec
{
    bool KarteKennzChanged = false;
    bool FuellungFarbeChanged = false;
    bool UmrissFarbeChanged = false;
    bool TransparentChanged = false;
    bool SchriftChanged = false;
    bool SchrifttypChanged = false;
    bool LinieChanged = false;
    bool LinieStyleChanged = false;
    bool SchriftGroesseChanged = false;
    // Unlike the flags above, these two are locks, not notes of a change. They outlast
    // LoescheAenderungen and have to be released explicitly.
    bool ChangeGesperrt = false;
    bool TextChangeGesperrt = false;

    // Clears the nine change flags; the locks stay.
    void LoescheAenderungen()
    {
        // Assigning a fresh record would be shorter but would also release the two locks. A change
        // flag added to the struct must join this chain, or it stays set after clearing.
        KarteKennzChanged = FuellungFarbeChanged = UmrissFarbeChanged = TransparentChanged =
            SchriftChanged = SchrifttypChanged = LinieChanged = LinieStyleChanged =
                SchriftGroesseChanged = false;
    }
};

class TQvShape;

// What the state owner keeps of the property panel while an element fills it or takes it back.
struct EditorPanelState
{
    // Held by value, so copying the state copies these four records. Objekt is a plain pointer: a
    // copy refers to the same element, the struct does not delete it, and the pointer has to be
    // reset before the element goes away.
    TMaskenEditorDatenRec Daten;
    TMaskenEditorVisuRec Visu;
    TMaskenEditorMenuRec Menu;
    TMaskenEditorChangedRec Changed;
    // The element (none: the sheet) whose values the panel shows.
    TQvShape *Objekt = nullptr;
    // The width and height the percentage fields refer to (the element's when it was shown).
    double OrigBreite = 0, OrigHoehe = 0;
    // The one-line or multi-line text panel stays open.
    bool eTextStehenlassen = false;
    bool eTextfeldStehenlassen = false;
};

// The panel's line-style number of a pen style and back.
inline int32_t Penstyle2Nr_(TPenStyle s)
{
    // Solid has no case of its own: it falls to 0 together with any style not listed. Such an
    // unlisted style is lost on the way back, since Nr2Penstyle_ turns 0 into psSolid.
    switch (s) {
    case psDash:
        return 1;
    case psDot:
        return 2;
    case psDashDot:
        return 3;
    case psClear:
        return 4;
    default:
        return 0;
    }
}

inline TPenStyle Nr2Penstyle_(int32_t nr)
{
    // The numbers must match those in Penstyle2Nr_, so change both together: psDashDot gives 3
    // there and 3 gives psDashDot here. Any number outside 1 to 4, negative ones included, yields
    // a solid line.
    switch (nr) {
    case 1:
        return psDash;
    case 2:
        return psDot;
    case 3:
        return psDashDot;
    case 4:
        return psClear;
    default:
        return psSolid;
    }
}

} // namespace qdlabel
